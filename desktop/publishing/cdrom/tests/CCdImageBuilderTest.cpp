/*
 * Tests the CD image build end to end. CdProject turns CdShop's shop into a project folder with
 * site files, clutter in its db folder, languages and dictionary texts, beside an installation
 * that holds the viewer skeleton. Tests build through CCdImageBuilder directly, through
 * CCDRomViewCore, or through CCDRomView with scripted message boxes. They then check the image's
 * files, mess.txt, the credential, the ISO, how rebuilds, stops and failures leave the previous
 * image, and how user IDs become folder names.
 */
#include "CdShop.h"
#include "desktop/publishing/cdrom/CCDRomView.h"
#include "desktop/publishing/cdrom/CCDRomViewCore.h"
#include "desktop/publishing/cdrom/CCdImageBuilder.h"
#include "desktop/shell/controls/CMessageBoxScript.h"
#include "platform/testing/TempFolder.h"
#include "platform/utilities/QtrCipher.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QSqlQuery>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The shop of CdShop as a project with its site, pictures and the files a
// project's db folder gathers, beside an installation with the viewer's
// skeleton.
class CdProject : public CdShop
{
public:
    CdProject()
    {
        Temp().WriteFile("install/cdviewer/install/qtrviewer", "viewer");
        Temp().WriteFile("install/cdviewer/leggimi.txt", "CD");
        // The db-folder files other than the shop database, the demo picture and one of the two
        // product pictures must all stay out of the image; the expected file list of the first
        // test leaves each of them out.
        for (const char* file : {"db/tempdb.mdb", "db/backup.mdb", "db/progettografico.mdb", "db/sync.lck",
                                 "logoinstall.bmp", "website/asp/default.asp", "website/images/prodotti/100.jpg",
                                 "website/images/prodotti/101.jpg", "website/images/demo/esempio.gif"})
            Temp().WriteFile(QStringLiteral("negozio/") + file, "x");
        // Two active languages and one inactive, so mess.txt gets a block only for the first two.
        Row("Lingue", {{"ID", 1}, {"Codice", "it"}, {"Descrizione", "Italiano"}, {"Attivo", 1}});
        Row("Lingue", {{"ID", 2}, {"Codice", "en"}, {"Descrizione", "English"}, {"Attivo", 1}});
        Row("Lingue", {{"ID", 3}, {"Codice", "de"}, {"Descrizione", "Deutsch"}, {"Attivo", 0}});
        Row("Dizionario", {{"ID", 1}, {"Codice", "CDMSGBENVENUTO"}});
        Row("Dizionario", {{"ID", 2}, {"Codice", "CDPMTTOTORDINE"}});
        // Italian has texts for both codes and English only for the second, so English's first
        // text must come from the default language; the CR LF inside a text checks how line breaks
        // are written.
        Row("DizionarioLingue", {{"ID", 1}, {"CodiceLingua", "it"}, {"IDCodice", 1}, {"Testo", Encrypt("Benvenuto\r\nnel catalogo")}});
        Row("DizionarioLingue", {{"ID", 2}, {"CodiceLingua", "it"}, {"IDCodice", 2}, {"Testo", Encrypt("Totale ordine")}});
        Row("DizionarioLingue", {{"ID", 3}, {"CodiceLingua", "en"}, {"IDCodice", 2}, {"Testo", Encrypt("Order total")}});
    }

    // Builds a request for one customer, with Italian as the default language and the default ISO
    // tool.
    CCdImageBuilder::Request Request(qint32 customer, const QString& userId)
    {
        CCdImageBuilder::Request request;
        request.projectFolder = Folder();
        request.installFolder = Temp().FilePath("install");
        request.customerId = customer;
        request.customerUserId = userId;
        request.defaultLanguage = "it";
        return request;
    }

    static QString Encrypt(const QString& text);
};

// Relative paths, hidden files included and sorted, so two listings compare regardless of
// directory order.
QStringList FilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

QString CdProject::Encrypt(const QString& text)
{
    // The qualifier picks the global Encrypt, so this member does not call itself.
    return ::Encrypt(text);
}

} // namespace

TEST(CdImage, HoldsTheSiteAndOnlyThePrunedDatabase)
{
    CdProject project;
    RecordingProgress progress;
    CCdImageBuilder builder(project.Request(10, "rossi"));
    ASSERT_EQ(builder.Run(progress), CCdImageBuilder::Done) << builder.Error().toStdString();
    const QString image = project.Folder() + "cdromimages/rossi.10";
    EXPECT_EQ(builder.ImageFolder(), image);
    // The image holds the viewer skeleton, the site, one picture and the database, but none of the
    // db-folder clutter, no demo picture and no upd.qtr.
    EXPECT_EQ(FilesUnder(image), QStringList({"credenziale.txt", "install/qtrviewer", "install/website/db/database.mdb",
                                              "install/website/default.asp", "install/website/images/prodotti/100.jpg",
                                              "leggimi.txt", "logoinstall.bmp", "mess.txt"}));
    // The pruning's cascade removed product 101's picture from the image
    // only; the project keeps its pictures and its database.
    EXPECT_TRUE(QFile::exists(project.Folder() + "website/images/prodotti/101.jpg"));
    // The pruning ran on the copy, so the project database still has all five products.
    EXPECT_EQ(project.Ids("Prodotti").size(), 5);

    // The credential of the customer's offline synchronisation: on the CD
    // in clear, in the project as its digest, marked for the site update;
    // the CD's database holds no digest at all.
    QFile credential(image + "/credenziale.txt");
    ASSERT_TRUE(credential.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = credential.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    // Lines end in CR LF and are split on LF, so each line keeps its trailing CR.
    EXPECT_EQ(lines[0], "IDUtente=10\r");
    // The secret is what follows the prefix, with the trailing CR trimmed.
    const QByteArray secret = lines[1].mid(QByteArray("Credenziale=").size()).trimmed();
    EXPECT_GE(secret.size(), 16);
    EXPECT_EQ(project.Value("SELECT Impronta FROM CredenzialiCD WHERE IDCliente=10 AND Modificato=1").toString(),
              QString::fromLatin1(QCryptographicHash::hash(secret, QCryptographicHash::Sha256).toHex()));
    // Issuing a credential leaves upd.qtr in the project, marking it for the next site update.
    EXPECT_TRUE(QFile::exists(project.Folder() + "upd.qtr"));
    {
        CDaoDatabase copy;
        copy.Open(image + "/install/website/db/database.mdb");
        QSqlQuery count(copy.Connection());
        // The database was copied into the image before the credential was issued, so the copy has
        // no CredenzialiCD row.
        ASSERT_TRUE(count.exec("SELECT COUNT(*) FROM CredenzialiCD") && count.next());
        EXPECT_EQ(count.value(0).toInt(), 0);
        copy.Close();
    }

    QFile iso(image + ".iso");
    ASSERT_TRUE(iso.open(QIODevice::ReadOnly));
    // ISO 9660 volume descriptors start at sector 16, byte 16 × 2048 = 32768; the first byte is
    // the descriptor type and the next five read "CD001", hence offset 32769.
    iso.seek(32769);
    EXPECT_EQ(iso.read(5), "CD001");
}

TEST(CdImage, MessagesFileHasOneBlockOf59LinesPerActiveLanguage)
{
    CdProject project;
    RecordingProgress progress;
    // Customer 0 with an empty user ID builds Anonimo.0.
    CCdImageBuilder builder(project.Request(0, ""));
    ASSERT_EQ(builder.Run(progress), CCdImageBuilder::Done) << builder.Error().toStdString();
    QFile file(project.Folder() + "cdromimages/Anonimo.0/mess.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const QList<QByteArray> lines = text.split('\n');
    // Two active languages times 59 lines gives 118 lines; the text ends in LF, so the split adds
    // an empty 119th part.
    ASSERT_EQ(lines.size(), 119) << "118 lines, each ended by CR LF";
    EXPECT_TRUE(text.endsWith("\r\n"));
    EXPECT_EQ(lines[0], "Italiano\r");
    EXPECT_EQ(lines[1], "\r") << "no text in either language: the line keeps its place";
    EXPECT_EQ(lines[2], "Benvenuto###nel catalogo\r");
    EXPECT_EQ(lines[58], "Totale ordine\r");
    EXPECT_EQ(lines[59], "English\r");
    EXPECT_EQ(lines[61], "Benvenuto###nel catalogo\r") << "the default language fills in";
    EXPECT_EQ(lines[117], "Order total\r");
}

TEST(CdImage, ARebuildReplacesTheImageWholeAndAFailedStepKeepsTheOldOne)
{
    CdProject project;
    RecordingProgress progress;
    const QString image = project.Folder() + "cdromimages/bianchi.20";
    ASSERT_EQ(CCdImageBuilder(project.Request(20, "bianchi")).Run(progress), CCdImageBuilder::Done);
    project.Temp().WriteFile("negozio/cdromimages/bianchi.20/vecchio.txt", "old");
    // A file added to the image between builds must be gone after the rebuild, since the whole
    // folder is replaced.
    ASSERT_EQ(CCdImageBuilder(project.Request(20, "bianchi")).Run(progress), CCdImageBuilder::Done);
    EXPECT_FALSE(QFile::exists(image + "/vecchio.txt"));

    // A stop leaves the image as it was and no scratch folder beside it.
    project.Temp().WriteFile("negozio/cdromimages/bianchi.20/vecchio.txt", "old");
    CCdImageBuilder stopped(project.Request(20, "bianchi"));
    // With the stop asked before Run, the build ends as Cancelled instead of Failed.
    stopped.RequestStop();
    EXPECT_EQ(stopped.Run(progress), CCdImageBuilder::Cancelled);
    EXPECT_TRUE(QFile::exists(image + "/vecchio.txt"));
    // Only folders are listed, so a scratch folder left by the stopped build would show up here.
    EXPECT_EQ(QDir(project.Folder() + "cdromimages").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"bianchi.20"}));

    // Without the ISO tool the folder is there and the failure says why.
    CCdImageBuilder::Request request = project.Request(20, "bianchi");
    // A tool that cannot start makes the ISO step fail, and its error names the tool.
    request.isoTool = "strumento-iso-mancante";
    CCdImageBuilder noIso(request);
    EXPECT_EQ(noIso.Run(progress), CCdImageBuilder::Failed);
    EXPECT_TRUE(noIso.Error().contains("strumento-iso-mancante")) << noIso.Error().toStdString();
    // The folder was put in place before the ISO step, so it survives the ISO failure.
    EXPECT_TRUE(QFile::exists(image + "/mess.txt"));
}

TEST(CdImage, DemoCdRunsTheConfiguredViewerOrIsNotOffered)
{
    TempFolder settings;
    // User settings are redirected to a temporary folder, so the viewer command set here does not
    // touch the real settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.Path());
    CdProject project;
    CCDRomViewCore core(project.Db(), project.Folder(), project.Temp().FilePath("install"));
    // Index 1 of kind 0's list is used; the list's text format is checked on the next line.
    const CCDRomViewCore::Customer rossi = core.Customers(0).value(1);
    ASSERT_EQ(rossi.text, "Rossi srl, Rossi, rossi");
    CCDRomViewCore::SetViewerCommand("");
    EXPECT_FALSE(core.DemoOffered());
    EXPECT_FALSE(core.LaunchViewer(rossi));

    // The shell command writes its working directory to a file, which shows both that the viewer
    // ran and where.
    CCDRomViewCore::SetViewerCommand("sh -c \"pwd > avviato.txt\"");
    EXPECT_TRUE(core.DemoOffered());
    EXPECT_FALSE(core.DemoEnabled(rossi)) << "no image yet";
    RecordingProgress progress;
    ASSERT_EQ(CCdImageBuilder(core.MakeRequest(rossi, {}, "it")).Run(progress), CCdImageBuilder::Done);
    EXPECT_TRUE(core.DemoEnabled(rossi));
    ASSERT_TRUE(core.LaunchViewer(rossi));
    // The file is expected in the image's install folder, the directory the viewer is started in.
    const QString ran = core.ImageFolder(rossi) + "/install/avviato.txt";
    // Launching does not wait for the command, so the test polls for up to 100 × 50 ms = 5 s.
    for (int i = 0; i < 100 && !QFile::exists(ran); ++i)
        QTest::qWait(50);
    EXPECT_TRUE(QFile::exists(ran));
    // The command is cleared so later tests see no viewer.
    CCDRomViewCore::SetViewerCommand("");
}

TEST(CdImage, TheViewBuildsForTheChosenCustomerAndOffersOrdersExceptToAgents)
{
    TempFolder settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.Path());
    // The script records message boxes instead of showing them, so LastText reports the build's
    // outcome.
    CMessageBoxScript boxes;
    CdProject project;
    CCDRomView view(project.Db(), project.Folder(), project.Temp().FilePath("install"));
    view.resize(600, 400);
    view.show();
    EXPECT_FALSE(view.DemoButton()->isVisible()) << "no viewer configured";
    view.KindCombo()->setCurrentIndex(3);
    EXPECT_FALSE(view.OrdersButton()->isEnabled());
    view.KindCombo()->setCurrentIndex(1);
    EXPECT_TRUE(view.OrdersButton()->isEnabled());
    // Kind 1 lists the anonymous user first and then one customer.
    ASSERT_EQ(view.CustomerList()->count(), 2);
    EXPECT_EQ(view.CustomerList()->item(0)->text(), "Utente Anonimo");
    EXPECT_EQ(view.CustomerList()->item(1)->text(), "Bianchi Anna, bianchi");
    view.CustomerList()->setCurrentRow(1);
    // Setting QTR_CDROM_SHOT saves a picture of the view to that path.
    if (const QByteArray shot = qgetenv("QTR_CDROM_SHOT"); !shot.isEmpty())
        view.grab().save(QString::fromLocal8Bit(shot));
    // BuildImage runs the modal build dialog and returns after the result box, so the checks below
    // see the finished build.
    view.BuildImage();
    EXPECT_EQ(boxes.LastText(), "Operazione effettuata con successo.");
    EXPECT_TRUE(QFile::exists(project.Folder() + "cdromimages/bianchi.20/install/website/db/database.mdb"));
    // The build button must be enabled again after a build.
    EXPECT_TRUE(view.BuildButton()->isEnabled());
}

// A project whose CredenzialiCD table is gone: the credential step throws
// on the build's worker. The build fails with the engine's words in the
// view's box, the program goes on, and the image built before is as it was.
TEST(CdImage, ADamagedProjectFailsTheBuildWithItsErrorAndKeepsTheOldImage)
{
    TempFolder settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.Path());
    CMessageBoxScript boxes;
    CdProject project;
    CCDRomView view(project.Db(), project.Folder(), project.Temp().FilePath("install"));
    view.KindCombo()->setCurrentIndex(1);
    view.CustomerList()->setCurrentRow(1);
    view.BuildImage();
    ASSERT_EQ(boxes.LastText(), "Operazione effettuata con successo.");
    const QString image = project.Folder() + "cdromimages/bianchi.20";
    const QStringList before = FilesUnder(image);
    QFile credential(image + "/credenziale.txt");
    ASSERT_TRUE(credential.open(QIODevice::ReadOnly));
    const QByteArray issued = credential.readAll();
    credential.close();

    // With the table gone, issuing the credential throws on the worker, after the scratch image is
    // already complete.
    project.Db().Execute("DROP TABLE CredenzialiCD");
    boxes.Clear();
    view.BuildImage();
    // Exactly one box, a Stop box, whose text comes from the engine's exception.
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown()[0].icon, CMessageBox::Stop);
    EXPECT_TRUE(boxes.Shown()[0].text.contains("CredenzialiCD")) << boxes.Shown()[0].text.toStdString();
    // Files and credential are unchanged: the failed scratch image was deleted and the old image
    // never touched.
    EXPECT_EQ(FilesUnder(image), before);
    ASSERT_TRUE(credential.open(QIODevice::ReadOnly));
    EXPECT_EQ(credential.readAll(), issued);
    // Only the earlier image and its ISO remain, with no scratch folder beside them.
    EXPECT_EQ(QDir(project.Folder() + "cdromimages").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"bianchi.20", "bianchi.20.iso"}));
    EXPECT_TRUE(view.BuildButton()->isEnabled());
}

// User IDs as shoppers may make them: each image is one folder right
// under cdromimages with its ISO beside it, and nothing outside is
// touched, a merchant's folder named like the climbed-to image included.
struct HostileUserId
{
    const char* name;
    QString userId;
    QString image;   // the folder's name under cdromimages
};

// Names the parameter in gtest's messages instead of dumping its bytes.
void PrintTo(const HostileUserId& id, std::ostream* out) { *out << id.name; }

class CdImageName : public ::testing::TestWithParam<HostileUserId>
{
};

TEST_P(CdImageName, StaysOneFolderUnderCdromimages)
{
    CdProject project;
    // Decoy folders sit where an escaping name such as "../../fuori" plus ".10" could land: at the
    // temporary root and beside the project's folders.
    project.Temp().WriteFile("fuori.10/ordini.txt", "del commerciante");
    project.Temp().WriteFile("negozio/fuori.10/ordini.txt", "del commerciante");
    // What the build writes on purpose outside the image: the site-update
    // marker and the credential's row in the database.
    const auto outsideTheImages = [&] {
        QStringList files = FilesUnder(project.Temp().Path());
        files.removeIf([](const QString& file) {
            return file.startsWith("negozio/cdromimages/") || file.startsWith("negozio/db/") || file == "negozio/upd.qtr";
        });
        return files;
    };
    const QStringList outside = outsideTheImages();
    RecordingProgress progress;
    CCdImageBuilder builder(project.Request(10, GetParam().userId));
    ASSERT_EQ(builder.Run(progress), CCdImageBuilder::Done) << builder.Error().toStdString();
    const QString images = project.Folder() + "cdromimages";
    EXPECT_EQ(builder.ImageFolder(), images + "/" + GetParam().image);
    // Hidden entries are listed too, so a dot-named folder or a stray file could not go unnoticed.
    EXPECT_EQ(QDir(images).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({GetParam().image, GetParam().image + ".iso"}));
    EXPECT_TRUE(QFile::exists(images + "/" + GetParam().image + "/install/website/default.asp"));
    EXPECT_EQ(outsideTheImages(), outside);
}

// Worked example: "../../fuori" gives "_" for the leading dot (the name is still empty), "." kept,
// "_" for the slash, "." and "." kept, "_", then "fuori", which makes "_._.._fuori" and then
// ".10". ".." gives "_." then ".10". An empty ID becomes "Cliente", and 300 x's are cut to 50.
INSTANTIATE_TEST_SUITE_P(
    UserIds, CdImageName,
    ::testing::Values(HostileUserId{"Plain", "mario.rossi", "mario.rossi.10"},
                      HostileUserId{"ClimbsOut", "../../fuori", "_._.._fuori.10"},
                      HostileUserId{"ClimbsOutWithBackslashes", "..\\..\\fuori", "_._.._fuori.10"},
                      HostileUserId{"Nested", "a/b", "a_b.10"},
                      HostileUserId{"Absolute", "/tmp/x", "_tmp_x.10"},
                      HostileUserId{"OnlyDots", "..", "_..10"},
                      HostileUserId{"Nul", QString("x") + QChar(0) + "y", "x_y.10"},
                      HostileUserId{"ControlAndSpace", "a\nb c", "a_b_c.10"},
                      HostileUserId{"Empty", "", "Cliente.10"},
                      HostileUserId{"Accented", "Nicolò", "Nicolò.10"},
                      HostileUserId{"VeryLong", QString(300, 'x'), QString(50, 'x') + ".10"}),
    [](const ::testing::TestParamInfo<HostileUserId>& info) { return std::string(info.param.name); });
