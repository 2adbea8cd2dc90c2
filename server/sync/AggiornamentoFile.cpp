/*
 * Writes and deletes site files for a sync request while keeping every target under the site root.
 * Request paths go through Cartella, which refuses absolute, drive, empty and dot segments and
 * then checks the canonical path, links resolved, against the canonical root; below the root only
 * "images" may be named. Uploaded pieces are appended either straight to the file or, when a total
 * length is given, to a hidden ".part" file that is renamed on completion, with repeated pieces
 * recognised by their position and bytes. Deletion works by name mask, by product key, by record
 * ID across fixed picture folders, or by emptying an images folder while keeping the catalogue's
 * picture folders. Rimuovi treats a file that is already gone as removed.
 */
#include "server/sync/AggiornamentoFile.h"

#include "recordset/sync/SyncProtocol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>

namespace {

// Folders a clean-up keeps: the catalogue's pictures, kept in step with
// the database row by row.
const QStringList kCartelleCatalogo{"articoli", "banner", "categorie", "prodotti", "sezioni"};

// What the host runs as pages or includes, and the database's files.
const QStringList kSorgentiPagine{"asp", "asa", "inc"};
// Files of these extensions are refused wherever they would be written.
const QStringList kFileDatabase{"mdb", "ldb", "sqlite", "sqlite3", "wal", "shm"};
// The picture formats a product or category picture may come in.
const QStringList kFormatiImmagine{"jpg", "jpeg", "gif", "png", "bmp"};

[[noreturn]] void Rifiuta(const QString& motivo) { throw std::invalid_argument(motivo.toStdString()); }

// The reason carried is the protocol's transmission-error text.
[[noreturn]] void ErroreTrasmissione() { Rifiuta(QString(SyncProtocol::kTransmissionError)); }

QString Estensione(const QString& nome)
{
    const int punto = nome.lastIndexOf(QLatin1Char('.'));
    // Text after the last dot, lower-cased: "a.tar.GZ" gives "gz"; a name with no dot gives an
    // empty extension.
    return punto < 0 ? QString() : nome.mid(punto + 1).toLower();
}

QString Canonico(QString percorso)
{
    // The deepest part that exists decides where links lead.
    QString resto;
    // Missing trailing parts are peeled off and kept; e.g. for "/site/images/new/a" with "new"
    // absent, "/site/images" is resolved and "/new/a" added back. A path with no existing part
    // above its first slash gives an empty result.
    while (!percorso.isEmpty() && !QFileInfo::exists(percorso)) {
        const int barra = percorso.lastIndexOf(QLatin1Char('/'));
        if (barra <= 0)
            return QString();
        resto = percorso.mid(barra) + resto;
        percorso = percorso.left(barra);
    }
    const QString esistente = QFileInfo(percorso).canonicalFilePath();
    return esistente.isEmpty() ? QString() : esistente + resto;
}

} // namespace

// The root is kept cleaned, so a trailing slash or "./" in it does not affect the joins below.
AggiornamentoFile::AggiornamentoFile(const QString& radice) : m_radice(QDir::cleanPath(radice)) {}

QString AggiornamentoFile::Cartella(const QString& percorso) const
{
    QString relativo = percorso;
    // Backslashes count as separators, so Windows-style paths are checked the same way.
    relativo.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A leading slash or any colon, as in a drive letter, is refused.
    if (relativo.startsWith(QLatin1Char('/')) || relativo.contains(QLatin1Char(':')))
        Rifiuta(QStringLiteral("Percorso non consentito: %1").arg(percorso));
    const QStringList parti = relativo.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    for (const QString& parte : parti) {
        // An empty path skips the segment checks and names the root itself.
        if (relativo.isEmpty())
            break;
        // Any empty segment is refused, so "a//b" and a trailing "/" fail like "..".
        if (parte.isEmpty() || parte == QLatin1String(".") || parte == QLatin1String("..")
            || parte.contains(QChar(0)))
            Rifiuta(QStringLiteral("Percorso non consentito: %1").arg(percorso));
    }
    const QString cartella = relativo.isEmpty() ? m_radice : m_radice + QLatin1Char('/') + relativo;
    // The textual checks cannot see links; the canonical check catches one that leads out of the
    // site.
    ControllaDentro(cartella);
    return cartella;
}

void AggiornamentoFile::ControllaNome(const QString& nome, bool maschera)
{
    // Slashes, backslashes, colons and control characters are never allowed; "*" and "?" are
    // allowed only in a mask.
    static const QRegularExpression vietati(QStringLiteral("[/\\\\:\\x00-\\x1f]"));
    // A leading "." would name the hidden pieces of a transfer; a trailing
    // blank or "." would hide the name's real extension.
    if (nome.isEmpty() || nome.startsWith(QLatin1Char('.')) || nome.endsWith(QLatin1Char('.'))
        || nome.endsWith(QLatin1Char(' '))
        || nome.contains(vietati) || (!maschera && nome.contains(QRegularExpression(QStringLiteral("[*?]")))))
        Rifiuta(QStringLiteral("Nome di file non consentito: %1").arg(nome));
}

void AggiornamentoFile::ControllaDentro(const QString& percorso) const
{
    const QString radice = QFileInfo(m_radice).canonicalFilePath();
    const QString reale = Canonico(percorso);
    // The added "/" keeps a sibling such as "/site2" from passing for "/site"; an unresolvable
    // root refuses every path.
    if (radice.isEmpty() || reale.isEmpty() || (reale != radice && !reale.startsWith(radice + QLatin1Char('/'))))
        Rifiuta(QStringLiteral("Percorso fuori dal sito: %1").arg(percorso));
}

void AggiornamentoFile::CreaCartelle(const QString& cartella) const
{
    if (!QDir().mkpath(cartella))
        throw std::runtime_error(QStringLiteral("Impossibile creare la cartella %1").arg(cartella).toStdString());
    // Checked again once every folder exists, so the whole path, not only its deepest existing
    // part, is resolved through links.
    ControllaDentro(cartella);
}

bool AggiornamentoFile::Immagini(const QString& percorso)
{
    QString relativo = percorso;
    relativo.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only the first segment counts: "Images/x" is inside, "imagesX/y" is not.
    return relativo.section(QLatin1Char('/'), 0, 0).compare(QLatin1String("images"), Qt::CaseInsensitive) == 0;
}

QString AggiornamentoFile::CartellaSito(const QString& percorso) const
{
    // An empty path is the site root; any other must lie under "images".
    if (!percorso.isEmpty() && !Immagini(percorso))
        Rifiuta(QStringLiteral("Percorso non consentito: %1").arg(percorso));
    return Cartella(percorso);
}

void AggiornamentoFile::ControllaTipo(const QString& percorso, const QString& nome)
{
    const QString estensione = Estensione(nome);
    // Page sources may be written only at the root, since any non-empty path is one under
    // "images".
    if (kFileDatabase.contains(estensione) || (!percorso.isEmpty() && kSorgentiPagine.contains(estensione)))
        Rifiuta(QStringLiteral("File non consentito in %1: %2").arg(percorso, nome));
}

void AggiornamentoFile::ScriviPezzo(const Pezzo& pezzo) const
{
    ControllaNome(pezzo.nome);
    ControllaTipo(pezzo.percorso, pezzo.nome);
    const QString cartella = CartellaSito(pezzo.percorso);
    CreaCartelle(cartella);
    const QString finale = cartella + QLatin1Char('/') + pezzo.nome;
    // A non-negative total marks a gathered transfer; a negative one appends straight to the final
    // file.
    if (pezzo.totale >= 0) {
        ScriviRaccolto(pezzo, cartella, finale);
        return;
    }
    // A first piece removes the old file and, for a picture, its other formats before truncating.
    if (pezzo.primo)
        EliminaVarianti(cartella, pezzo.nome);
    QFile file(finale);
    const QIODevice::OpenMode modo = pezzo.primo ? QIODevice::WriteOnly | QIODevice::Truncate
                                                 : QIODevice::WriteOnly | QIODevice::Append;
    if (!file.open(modo) || file.write(pezzo.byte) != pezzo.byte.size() || !file.flush())
        throw std::runtime_error(QStringLiteral("Impossibile scrivere %1: %2").arg(finale, file.errorString()).toStdString());
}

// The pieces gather in a hidden file that only a first piece starts; each
// further piece must continue it where it stands. A piece whose reply was
// lost comes again with the same place and bytes: it is answered as before
// and writes nothing, also when it was the last and the file is complete.
void AggiornamentoFile::ScriviRaccolto(const Pezzo& pezzo, const QString& cartella, const QString& finale)
{
    // The part file is the name with a leading dot and ".part", e.g. ".12.jpg.part".
    const QString parte = cartella + QStringLiteral("/.") + pezzo.nome + QStringLiteral(".part");
    const qint64 quanti = pezzo.byte.size();
    qint64 presenti = 0;
    if (pezzo.primo) {
        // A first piece must start at 0 or carry no position; its truncating open discards any
        // older part file.
        if (pezzo.posizione > 0)
            ErroreTrasmissione();
    } else if (!QFileInfo(parte).isFile()) {
        // With no part file, only a repeat of the last piece of an already completed file is
        // accepted: its end equals the total, the final file has that size and holds the same
        // bytes there.
        const bool ultimoRipetuto = pezzo.posizione >= 0 && pezzo.posizione + quanti == pezzo.totale
                                    && QFileInfo(finale).size() == pezzo.totale
                                    && GiaScritto(finale, pezzo.posizione, pezzo.byte);
        if (ultimoRipetuto)
            return;
        ErroreTrasmissione();
    } else {
        presenti = QFileInfo(parte).size();
        // A negative position skips the check; otherwise it must equal the bytes already gathered,
        // or repeat bytes already written: with 2048 present, 1024 bytes at 1024 that match return
        // quietly, while a piece at 3000 is refused.
        if (pezzo.posizione >= 0 && pezzo.posizione != presenti) {
            if (pezzo.posizione + quanti <= presenti && GiaScritto(parte, pezzo.posizione, pezzo.byte))
                return;
            ErroreTrasmissione();
        }
    }
    // Bytes beyond the total discard the part file, so the transfer must start again with a first
    // piece.
    if (presenti + quanti > pezzo.totale) {
        Rimuovi(parte);
        ErroreTrasmissione();
    }
    QFile file(parte);
    const QIODevice::OpenMode modo = pezzo.primo ? QIODevice::WriteOnly | QIODevice::Truncate
                                                 : QIODevice::WriteOnly | QIODevice::Append;
    if (!file.open(modo) || file.write(pezzo.byte) != quanti || !file.flush())
        throw std::runtime_error(QStringLiteral("Impossibile scrivere %1: %2").arg(finale, file.errorString()).toStdString());
    // The file is closed before a possible rename.
    file.close();
    if (presenti + quanti < pezzo.totale)
        return;
    // Only when the total is reached are the old file and its variants removed and the part
    // renamed; e.g. a total of 3000 sent as 1024, 1024 and 952 completes on the third piece.
    EliminaVarianti(cartella, pezzo.nome);
    if (!QFile::rename(parte, finale))
        throw std::runtime_error(QStringLiteral("Impossibile completare %1").arg(finale).toStdString());
}

bool AggiornamentoFile::GiaScritto(const QString& file, qint64 posizione, const QByteArray& byte)
{
    QFile scritto(file);
    // A short read never equals the bytes, so a piece past the file's end does not count as
    // written.
    return scritto.open(QIODevice::ReadOnly) && scritto.seek(posizione) && scritto.read(byte.size()) == byte;
}

// A picture sent in another picture format replaces the older one
// ("12.gif" takes 12.jpg), so no stale copy is left. Anything else
// replaces only itself: pages, includes and style sheets share their stems
// ("forum.asp" and "forum.inc") and are all needed.
void AggiornamentoFile::EliminaVarianti(const QString& cartella, const QString& nome)
{
    const QString stesso = cartella + QLatin1Char('/') + nome;
    if (QFileInfo(stesso).isFile())
        Rimuovi(stesso);
    if (!Immagine(nome))
        return;
    // The stem keeps its dot, so "12.gif" removes "12.JPG" but not "123.jpg".
    const QString inizio = nome.left(nome.lastIndexOf(QLatin1Char('.')) + 1);
    for (const QFileInfo& voce : QDir(cartella).entryInfoList(QDir::Files)) {
        if (voce.fileName().startsWith(inizio, Qt::CaseInsensitive) && Immagine(voce.fileName()))
            Rimuovi(voce.filePath());
    }
}

bool AggiornamentoFile::Immagine(const QString& nome)
{
    return kFormatiImmagine.contains(Estensione(nome));
}

void AggiornamentoFile::EliminaFile(const QString& percorso, const QString& maschera) const
{
    // The mask may hold "*" and "?", matched by QDir's name filters.
    ControllaNome(maschera, true);
    EliminaCorrispondenti(CartellaSito(percorso), maschera);
}

void AggiornamentoFile::EliminaCorrispondenti(const QString& cartella, const QString& maschera, bool nascosti)
{
    // Hidden files are matched only when asked, as for the hidden part files.
    const QDir::Filters filtri = nascosti ? QDir::Files | QDir::Hidden : QDir::Files;
    for (const QFileInfo& voce : QDir(cartella).entryInfoList({maschera}, filtri))
        Rimuovi(voce.filePath());
}

void AggiornamentoFile::EliminaFilesProdotti(const QString& percorso, const QString& nome) const
{
    ControllaNome(nome);
    const QString cartella = CartellaSito(percorso);
    // The first character of the name and of each file is ignored and only the file's extension
    // dropped: name "X12" removes "A12.jpg" and "B12.png" but not "A123.jpg".
    const QString chiave = nome.mid(1);
    for (const QFileInfo& voce : QDir(cartella).entryInfoList(QDir::Files)) {
        QString senzaStato = voce.fileName().mid(1);
        const int punto = senzaStato.lastIndexOf(QLatin1Char('.'));
        if (punto >= 0)
            senzaStato.truncate(punto);
        if (senzaStato == chiave)
            Rimuovi(voce.filePath());
    }
}

void AggiornamentoFile::SvuotaHome(const QString& percorso) const
{
    const QString cartella = CartellaSito(percorso);
    // Only visible plain files go; subfolders and hidden files stay.
    for (const QFileInfo& voce : QDir(cartella).entryInfoList(QDir::Files))
        Rimuovi(voce.filePath());
}

// Only the picture folders: at the top the clean-up would take the pages'
// folders and the database with them.
void AggiornamentoFile::SvuotaCartellaImmagini(const QString& percorso) const
{
    if (!Immagini(percorso))
        Rifiuta(QStringLiteral("Percorso non consentito: %1").arg(percorso));
    const QString cartella = Cartella(percorso);
    // A folder that does not exist is left alone without error.
    if (!QFileInfo(cartella).isDir())
        return;
    SvuotaCartella(cartella);
}

void AggiornamentoFile::SvuotaCartella(const QString& cartella)
{
    QDir dir(cartella);
    // Catalogue folders, matched by exact name, are kept at every depth, and linked folders are
    // not followed.
    for (const QFileInfo& voce : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (!kCartelleCatalogo.contains(voce.fileName()))
            SvuotaCartella(voce.filePath());
    }
    for (const QFileInfo& voce : dir.entryInfoList(QDir::Files | QDir::System))
        Rimuovi(voce.filePath());
    // The folder goes only when empty counting hidden entries, so it survives if hidden files
    // remain.
    if (dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty())
        dir.rmdir(cartella);
}

void AggiornamentoFile::EliminaFileRecord(const QString& tabella, qint32 id) const
{
    // The row's files and the hidden pieces of a transfer cut short.
    const QString nome = QString::number(id) + QStringLiteral(".*");
    const auto eliminaIn = [&](const QString& cartella) {
        EliminaCorrispondenti(cartella, nome);
        EliminaCorrispondenti(cartella, QLatin1Char('.') + nome + QStringLiteral(".part"), true);
    };
    const auto elimina = [&](const QString& percorso) {
        // The folders are fixed names under the root, joined without the request path checks.
        const QString cartella = m_radice + QLatin1Char('/') + percorso;
        if (QFileInfo(cartella).isDir())
            eliminaIn(cartella);
    };
    const auto eliminaPerLingua = [&](const QString& percorso) {
        const QString cartella = m_radice + QLatin1Char('/') + percorso;
        // Categories and sections keep their pictures in one subfolder per language.
        for (const QFileInfo& lingua : QDir(cartella).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            eliminaIn(lingua.filePath());
    };
    if (tabella == QLatin1String("Prodotti")) {
        elimina(QStringLiteral("images/prodotti"));
        elimina(QStringLiteral("images/prodotti/th"));
        // Attachments: a state letter, the ID, "_" and the attachment's name.
        const QRegularExpression allegato(QStringLiteral("^\\.?.%1_").arg(id));
        const QString cartella = m_radice + QStringLiteral("/images/prodotti/files");
        for (const QFileInfo& voce : QDir(cartella).entryInfoList(QDir::Files | QDir::Hidden)) {
            if (allegato.match(voce.fileName()).hasMatch())
                Rimuovi(voce.filePath());
        }
    } else if (tabella == QLatin1String("ProdottiColori")) {
        elimina(QStringLiteral("images/prodotti/colori"));
        elimina(QStringLiteral("images/prodotti/colori/th"));
        elimina(QStringLiteral("images/prodotti/colori/dettagli"));
    } else if (tabella == QLatin1String("ArticoliFiles")) {
        elimina(QStringLiteral("images/articoli/files"));
    } else if (tabella == QLatin1String("Banner")) {
        elimina(QStringLiteral("images/banner"));
    } else if (tabella == QLatin1String("Categorie")) {
        eliminaPerLingua(QStringLiteral("images/categorie"));
    } else if (tabella == QLatin1String("Sezioni")) {
        eliminaPerLingua(QStringLiteral("images/sezioni"));
    }
}

void AggiornamentoFile::Rimuovi(const QString& file)
{
    // Failure counts only when the file is still there, so removing a missing file is not an
    // error.
    if (!QFile::remove(file) && QFileInfo::exists(file))
        throw std::runtime_error(QStringLiteral("Impossibile eliminare %1").arg(file).toStdString());
}
