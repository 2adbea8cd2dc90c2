/*
 * Tests CGraphicProjectFiles on real folders. The fixture fills a small installation and a project
 * in temporary folders; each test runs one command and compares single files or snapshots of the
 * whole project. python3's zipfile, unzip and zip run as child processes to write and read
 * archives, so the format is checked by readers other than the code under test. Foreign archives
 * can hold stored or deflated entries, symbolic links and entry comments, and some tests then
 * patch their bytes in place. Database fixtures are built from the shop schema, so the import's
 * table and column check meets real tables.
 */
#include "desktop/design/CGraphicProjectFiles.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/testing/QtPrinters.h"
#include "platform/testing/TempFolder.h"
#include "recordset/CDaoSqlSession.h"
#include "recordset/schema/ShopSchemaDdl.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include <functional>

namespace {

using Result = CGraphicProjectFiles::ImportResult;

// A header and filler, not a working database. ResetProjectFiles copies this file without opening
// it, so comparing bytes afterwards tells whether it, and not the project's database, ended up in
// db.
const QByteArray kEmptyDatabase = QByteArray("SQLite format 3", 16) + QByteArray("vuota", 5);

// The bytes of a database file with the tables the schema gives `file`
// and, for a graphic project, one block named `mark` so two differ;
// `change` alters it before it is closed.
QByteArray DatabaseBytes(QtrDbFile file, const QString& mark = {},
                         const std::function<void(CDaoDatabase&)>& change = {})
{
    // The database is made in a folder of its own and read back as bytes, so every call gives a
    // new file that a test can put into an archive or into the project.
    TempFolder folder;
    CDaoDatabase db;
    db.Open(folder.FilePath("made.mdb"), true);
    ShopSchemaDdl::CreateTables(CDaoSqlSession(db), file);
    // Only graphic databases get the marked row, so two graphic databases made with different
    // marks differ in content. A test can then tell which one reached the project.
    if (file == QtrDbFile::Graphic)
        db.Execute("INSERT INTO CodiceASP (ID, Nome) VALUES (1, ?)", {mark});
    // change runs after the tables exist, so it can drop or add tables and columns to make a
    // database the import must refuse or accept.
    if (change)
        change(db);
    db.Close();
    return folder.ReadFile("made.mdb");
}

QByteArray GraphicDatabase(const QString& mark) { return DatabaseBytes(QtrDbFile::Graphic, mark); }

struct ToolRun
{
    int exitCode = -1;
    QString output;
};

ToolRun Program(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // stderr is merged into the output, so a failing tool's message appears in the assertion text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // If the process cannot start or runs longer than 60 seconds, the default ToolRun comes back:
    // exit code -1 and empty output. The callers' exit-code checks then fail.
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

ToolRun Python(const QString& script, const QStringList& arguments = {})
{
    // After -c, the following arguments reach the script as sys.argv[1:].
    return Program(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), script} + arguments);
}

// The installation's part the commands read, and a project with pages,
// images and the pictures the catalogue keeps in subfolders of images.
class GraphicProjectFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        // The installation needs only what "Nuovo" and the regeneration read: its empty database,
        // the starting pages and the starting style sheet.
        install.WriteFile("db/progettografico.mdb", kEmptyDatabase);
        install.WriteFile("template/system/default.asp", "<% // home del modello %>");
        install.WriteFile("template/system/global.asa", "// global del modello");
        install.WriteFile("template/system/carrello.asp", "carrello del modello");
        install.WriteFile("template/images/modello.css", "/* colori del modello */");
        project.WriteFile("db/database.mdb", "il database del negozio");
        // The project's graphic database is a real one marked "progetto", so an export carries a
        // database that the import accepts.
        project.WriteFile("db/progettografico.mdb", GraphicDatabase("progetto"));
        project.WriteFile("website/asp/default.asp", "home generata");
        project.WriteFile("website/asp/global.asa", "global del progetto");
        project.WriteFile("website/asp/prodotto.asp", "pagina prodotto");
        project.WriteFile("website/asp/testa.inc", "<!-- testa delle pagine -->");
        // Besides pages, an include and images, the project has subfolders of images that must
        // survive, a shop database that no command may change, and lastupd.qtr outside both site
        // folders.
        project.WriteFile("website/images/stile.css", "body{color:red}");
        project.WriteFile("website/images/logo.gif", "GIF89a");
        project.WriteFile("website/images/it/titolo.gif", "GIF89a titolo");
        project.WriteFile("website/images/prodotti/7.jpg", "foto prodotto");
        project.WriteFile("website/lastupd.qtr", "stato");
    }

    // Both folders end in "/", as the constructor's comment asks. The class keeps only the two
    // paths, so a new object for each call costs nothing.
    CGraphicProjectFiles Files() const { return CGraphicProjectFiles(install.Path() + "/", project.Path() + "/"); }

    // Every file of the project with its content, and every folder.
    QMap<QString, QByteArray> Snapshot() const
    {
        QMap<QString, QByteArray> files;
        // Hidden and System are included, so a staging folder or a hidden file left behind by an
        // import changes the snapshot.
        QDirIterator it(project.Path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(project.Path()).relativeFilePath(path);
            if (QFileInfo(path).isDir()) {
                // Folders go in under a trailing "/", so a folder that appears or vanishes also
                // makes the snapshots differ.
                files.insert(relative + "/", "(cartella)");
                continue;
            }
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            files.insert(relative, file.readAll());
        }
        return files;
    }

    QStringList Entries(const QString& archive) const
    {
        // testzip reads every entry and checks its CRC. The assert turns a damaged archive into a
        // nonzero exit code; the names are printed sorted, one per line.
        const ToolRun run = Python("import sys,zipfile\n"
                               "z=zipfile.ZipFile(sys.argv[1])\n"
                               "assert z.testzip() is None\n"
                               "print('\\n'.join(sorted(z.namelist())))\n",
                               {archive});
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        return run.output.split('\n', Qt::SkipEmptyParts);
    }

    // An archive written by Python's zipfile: name=content pairs; a name
    // may carry "|stored" to be written without compression, "|link" to be
    // a symbolic link, and "#comment" for the entry's comment.
    QString Foreign(const QString& fileName, const QList<QPair<QString, QByteArray>>& entries) const
    {
        // Each entry's content goes into its own file in outside and is passed as a name and a
        // path. Bytes of any kind therefore reach Python without passing through the command line.
        QStringList arguments{outside.FilePath(fileName)};
        for (int i = 0; i < entries.size(); ++i) {
            const QString content = QStringLiteral("contenuto%1").arg(i);
            outside.WriteFile(content, entries[i].second);
            arguments << entries[i].first << outside.FilePath(content);
        }
        // Markers are stripped in this order: "|stored", then "|link", then the "#" comment, so a
        // combined name reads "name#comment|link|stored". A link entry gets Unix as its creating
        // system and symlink mode bits in the upper half of external_attr. A fixed timestamp makes
        // the same entries always give the same bytes.
        const ToolRun run = Python("import sys,zipfile\n"
                               "with zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED) as z:\n"
                               "  a=sys.argv[2:]\n"
                               "  for i in range(0,len(a),2):\n"
                               "    n=a[i]; m=zipfile.ZIP_DEFLATED; c=''; link=False\n"
                               "    if n.endswith('|stored'): n=n[:-7]; m=zipfile.ZIP_STORED\n"
                               "    if n.endswith('|link'): n=n[:-5]; link=True\n"
                               "    if '#' in n: n,c=n.split('#',1)\n"
                               "    e=zipfile.ZipInfo(n,(2024,5,6,7,8,10)); e.comment=c.encode()\n"
                               "    if link: e.create_system=3; e.external_attr=0o120777<<16\n"
                               "    z.writestr(e,open(a[i+1],'rb').read(),m)\n",
                               arguments);
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        return outside.FilePath(fileName);
    }

    TempFolder install;
    TempFolder project;
    TempFolder outside;
};

TEST_F(GraphicProjectFiles, NuovoEmptiesThePagesAndImagesButNotTheirSubfoldersAndCopiesTheStart)
{
    QString error;
    // DeleteFolderFiles removes only the files directly in each folder, so it/ and prodotti/ keep
    // their pictures. database.mdb and lastupd.qtr lie outside everything "Nuovo" deletes or
    // copies.
    ASSERT_TRUE(Files().ResetProjectFiles(&error)) << error.toStdString();

    EXPECT_EQ(project.ReadFile("db/progettografico.mdb"), kEmptyDatabase);
    EXPECT_EQ(project.ReadFile("db/database.mdb"), "il database del negozio");
    // prodotto.asp and testa.inc are gone and the three starting pages have come in. default.asp
    // is among them because ResetProjectFiles passes no exception.
    EXPECT_EQ(QDir(project.FilePath("website/asp")).entryList(QDir::Files),
              QStringList({"carrello.asp", "default.asp", "global.asa"}));
    EXPECT_EQ(project.ReadFile("website/asp/default.asp"), "<% // home del modello %>");
    // The starting pages link the starting style sheet: without it the
    // merchant's colours would be missing until the first style edit.
    EXPECT_EQ(QDir(project.FilePath("website/images")).entryList(QDir::Files), QStringList({"modello.css"}));
    EXPECT_EQ(project.ReadFile("website/images/modello.css"), "/* colori del modello */");
    EXPECT_TRUE(project.Exists("website/images/it/titolo.gif"));
    EXPECT_TRUE(project.Exists("website/images/prodotti/7.jpg"));
    EXPECT_TRUE(project.Exists("website/lastupd.qtr"));
}

TEST_F(GraphicProjectFiles, NuovoWithoutTheInstallationsEmptyProjectChangesNothing)
{
    // Without the installation's empty database, ResetProjectFiles must stop at its first check,
    // before deleting anything, and name the missing file.
    QFile::remove(install.FilePath("db/progettografico.mdb"));
    const auto before = Snapshot();
    QString error;
    EXPECT_FALSE(Files().ResetProjectFiles(&error));
    EXPECT_TRUE(error.contains("progettografico.mdb")) << error.toStdString();
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(GraphicProjectFiles, TheFullRegenerationsStartLeavesDefaultAspAsGenerated)
{
    QString error;
    // global.asa and carrello.asp are overwritten with the template's. default.asp is excluded,
    // and prodotto.asp, which the template lacks, stays.
    ASSERT_TRUE(Files().CopySystemPages(&error)) << error.toStdString();
    EXPECT_EQ(project.ReadFile("website/asp/default.asp"), "home generata");
    EXPECT_EQ(project.ReadFile("website/asp/global.asa"), "// global del modello");
    EXPECT_EQ(project.ReadFile("website/asp/carrello.asp"), "carrello del modello");
    EXPECT_EQ(project.ReadFile("website/asp/prodotto.asp"), "pagina prodotto");
}

// A starting page already the same keeps its file time, so the template
// upload after a full regeneration sends only what really changed.
TEST_F(GraphicProjectFiles, AStartingPageAlreadyTheSameIsNotWrittenAgain)
{
    QString error;
    // This first run makes global.asa equal to the template's, so the second run must skip it
    // through SameContent.
    ASSERT_TRUE(Files().CopySystemPages(&error)) << error.toStdString();
    const QString same = project.FilePath("website/asp/global.asa");
    const QString changed = project.FilePath("website/asp/carrello.asp");
    project.WriteFile("website/asp/carrello.asp", "carrello cambiato a mano");
    // Both files are set an hour back, so a rewrite shows as a later modification time even where
    // the file system keeps coarse times.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString& path : {same, changed}) {
        QFile file(path);
        // ReadWrite opens the file without truncating it, and setFileTime needs an open file.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }

    ASSERT_TRUE(Files().CopySystemPages(&error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(same).lastModified(), old);
    EXPECT_EQ(project.ReadFile("website/asp/carrello.asp"), "carrello del modello");
    // carrello.asp was different, so it was written again through QSaveFile and now has a recent
    // time.
    EXPECT_GT(QFileInfo(changed).lastModified(), old);
}

TEST_F(GraphicProjectFiles, TheProposedNameIsPgAndTheProjectFoldersName)
{
    // The trailing "/" is removed before the last folder name is taken, and the space in that name
    // is kept as it is.
    const CGraphicProjectFiles files(install.Path() + "/", "/home/anna/negozi/Lago Blu/");
    EXPECT_EQ(files.ProposedArchiveName(), "pgLago Blu.zip");
}

TEST_F(GraphicProjectFiles, AnExportIsReadByZipfileAndUnzipAndComesBackWhole)
{
    const QString archive = outside.FilePath("pgprogetto.zip");
    QString error;
    // With preview false, the database goes into the archive.
    ASSERT_TRUE(Files().ExportProject(archive, false, &error)) << error.toStdString();

    // The archive holds bare names only: pages, images and the database share one level, and files
    // in subfolders of images are not included.
    EXPECT_EQ(Entries(archive), QStringList({"default.asp", "global.asa", "logo.gif", "prodotto.asp",
                                             "progettografico.mdb", "stile.css", "testa.inc"}));
    // The include among the pages says where it goes; the rest go by name.
    const ToolRun comments = Python("import sys,zipfile\n"
                                    "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
                                    "  if i.comment: print(i.filename, i.comment.decode())\n",
                                    {archive});
    // By its extension testa.inc would go to website/images, so the export marks it with a comment
    // naming website/asp. No other entry has a comment.
    EXPECT_EQ(comments.output.trimmed(), "testa.inc website/asp");
    const ToolRun unzip = Program("unzip", {"-t", archive});
    EXPECT_EQ(unzip.exitCode, 0) << unzip.output.toStdString();
    // Deflated at the default level: no speed bits in the flag, and
    // "version needed" 2.0.
    const ToolRun deflated = Python("import sys,zipfile\n"
                                    "print(set((i.compress_type, i.flag_bits & 6, i.extract_version)\n"
                                    "          for i in zipfile.ZipFile(sys.argv[1]).infolist()))",
                                    {archive});
    // compress_type 8 is deflate, bits 1 and 2 of the flag carry the compression option, and 20 is
    // the version needed to extract.
    EXPECT_EQ(deflated.output.trimmed(), "{(8, 0, 20)}");

    // A page is changed, an image added and the database deleted. Importing the export must then
    // give back exactly the exported state: the new image gone, the page and the database
    // restored.
    const auto exported = Snapshot();
    project.WriteFile("website/asp/default.asp", "cambiata dopo");
    project.WriteFile("website/images/nuova.gif", "in più");
    QFile::remove(project.FilePath("db/progettografico.mdb"));
    ASSERT_EQ(Files().ImportProject(archive, &error), Result::WithDatabase) << error.toStdString();
    EXPECT_EQ(Snapshot(), exported);
}

// A project sent as a self-extracting archive: the program in front of
// the archive (cat stub archive.zip) does not keep it from being read.
TEST_F(GraphicProjectFiles, AnArchiveBehindAStubIsImported)
{
    const QString archive = outside.FilePath("pgprogetto.zip");
    QString error;
    ASSERT_TRUE(Files().ExportProject(archive, false, &error)) << error.toStdString();
    const auto exported = Snapshot();
    // 27 bytes repeated 100 times make 2700 bytes of filler in front of the archive, so every
    // offset the archive records is shifted from the file's start.
    const QByteArray stub = QByteArray("MZ programma di estrazione ").repeated(100);
    outside.WriteFile("autoestraente.zip", stub + outside.ReadFile("pgprogetto.zip"));
    project.WriteFile("website/asp/default.asp", "cambiata dopo");
    ASSERT_EQ(Files().ImportProject(outside.FilePath("autoestraente.zip"), &error), Result::WithDatabase)
        << error.toStdString();
    EXPECT_EQ(Snapshot(), exported);
}

// The archive holds bare names: a file in both folders could not come back.
TEST_F(GraphicProjectFiles, ANameInBothFoldersRefusesTheExport)
{
    // stile.css is now both a page and an image, and the two bare names would collide in the
    // archive. The export must fail, name the file and leave no archive behind.
    project.WriteFile("website/asp/stile.css", "il foglio delle pagine");
    const QString archive = outside.FilePath("pgprogetto.zip");
    QString error;
    EXPECT_FALSE(Files().ExportProject(archive, false, &error));
    EXPECT_TRUE(error.contains("stile.css")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(archive));
}

TEST_F(GraphicProjectFiles, ExportingTwiceToOneNameReplacesTheArchive)
{
    const QString archive = outside.FilePath("pgprogetto.zip");
    QString error;
    ASSERT_TRUE(Files().ExportProject(archive, false, &error)) << error.toStdString();
    // logo.gif is removed between the two exports; the second archive must not keep it.
    QFile::remove(project.FilePath("website/images/logo.gif"));
    ASSERT_TRUE(Files().ExportProject(archive, false, &error)) << error.toStdString();
    EXPECT_FALSE(Entries(archive).contains("logo.gif"));

    // Saved among the images, twice: the older one is not archived.
    const QString inside = project.FilePath("website/images/copia.zip");
    ASSERT_TRUE(Files().ExportProject(inside, true, &error)) << error.toStdString();
    ASSERT_TRUE(Files().ExportProject(inside, true, &error)) << error.toStdString();
    EXPECT_FALSE(Entries(inside).contains("copia.zip"));
}

TEST_F(GraphicProjectFiles, APreviewHasNoDatabaseAndImportingItLeavesNone)
{
    const QString archive = outside.FilePath("anteprima.zip");
    QString error;
    ASSERT_TRUE(Files().ExportProject(archive, true, &error)) << error.toStdString();
    EXPECT_FALSE(Entries(archive).contains("progettografico.mdb"));

    // A preview archive imports as SiteOnly and takes away the project's graphic database. The
    // pages come back unchanged, and the shop database stays.
    ASSERT_EQ(Files().ImportProject(archive, &error), Result::SiteOnly) << error.toStdString();
    EXPECT_FALSE(Files().HasGraphicProject());
    EXPECT_EQ(project.ReadFile("website/asp/default.asp"), "home generata");
    EXPECT_EQ(project.ReadFile("db/database.mdb"), "il database del negozio");
}

TEST_F(GraphicProjectFiles, NamesGoOutInUtf8WithTheFlagSet)
{
    // A name with a non-ASCII letter, to check how the export encodes names.
    project.WriteFile("website/images/perché.gif", "accento");
    const QString archive = outside.FilePath("pgprogetto.zip");
    QString error;
    ASSERT_TRUE(Files().ExportProject(archive, true, &error)) << error.toStdString();
    // 0x800 is the zip flag bit that marks a name as UTF-8; when set, it prints as 2048.
    const ToolRun run = Python("import sys,zipfile\n"
                           "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
                           "  if not i.filename.isascii(): print(i.filename, i.flag_bits & 0x800)\n",
                           {archive});
    EXPECT_EQ(run.output.trimmed(), "perché.gif 2048") << run.output.toStdString();
}

// Made by another program: a name in capitals, stored and deflated
// entries, a UTF-8 name with the flag and a CP437 name without it; a
// comment naming a site folder places its entry, any other is no path.
TEST_F(GraphicProjectFiles, AnArchiveMadeElsewhereGoesWhereItsExtensionsSay)
{
    // Upper-case extensions still choose their folder, and the database entry lands at
    // db/progettografico.mdb whatever its letter case. fuori.css has "../.." as its comment, which
    // names no site folder, so it goes by its extension to website/images.
    const QByteArray database = GraphicDatabase("altrove");
    QString archive = Foreign("altrove.zip", {{"GLOBAL.ASA", "global altrove"},
                                              {"default.asp|stored", "home altrove"},
                                              {"Stile.CSS", "p{}"},
                                              {"ProgettoGrafico.MDB", database},
                                              {"perché.gif", "utf8"},
                                              {"caffX.gif", "cp437"},
                                              {"piede.inc#website/asp", "piede"},
                                              {"fuori.css#../..", "per nome"}});
    // The last name as an old program writes it: CP437, no flag.
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The replacement has the same length and is made in the local header and the central
    // directory alike, so every recorded offset and length stays valid. The entry has no UTF-8
    // flag, so the reader must decode the byte another way.
    const QByteArray bytes = file.readAll().replace("caffX.gif", "caff\x82.gif");
    file.seek(0);
    file.write(bytes);
    file.close();

    QString error;
    ASSERT_EQ(Files().ImportProject(archive, &error), Result::WithDatabase) << error.toStdString();
    QStringList pages = QDir(project.FilePath("website/asp")).entryList(QDir::Files);
    pages.sort();
    EXPECT_EQ(pages, QStringList({"GLOBAL.ASA", "default.asp", "piede.inc"}));
    EXPECT_EQ(project.ReadFile("website/asp/default.asp"), "home altrove");
    EXPECT_EQ(project.ReadFile("db/progettografico.mdb"), database);
    QStringList images = QDir(project.FilePath("website/images")).entryList(QDir::Files);
    images.sort();
    // The project's own stile.css and logo.gif are gone, replaced by the archive's images.
    // prodotti/7.jpg sits in a subfolder the archive does not touch, so it stays.
    EXPECT_EQ(images, QStringList({"Stile.CSS", "caffé.gif", "fuori.css", "perché.gif"}));
    EXPECT_TRUE(project.Exists("website/images/prodotti/7.jpg"));
}

TEST_F(GraphicProjectFiles, AnArchiveWithoutGlobalAsaIsRefusedAndChangesNothing)
{
    // Pages and an image, but no global.asa: the import refuses it with NotAProjectText.
    const QString archive = Foreign("foto.zip", {{"default.asp", "x"}, {"logo.gif", "y"}});
    const auto before = Snapshot();
    QString error;
    EXPECT_EQ(Files().ImportProject(archive, &error), Result::Refused);
    EXPECT_EQ(error, "Il file selezionato non contiene un progetto grafico.");
    EXPECT_EQ(Snapshot(), before);

    // A file that is not a zip at all is refused with some message, and the project stays
    // unchanged.
    outside.WriteFile("nonzip.zip", "non sono un archivio");
    EXPECT_EQ(Files().ImportProject(outside.FilePath("nonzip.zip"), &error), Result::Refused);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Snapshot(), before);
}

// Each hostile name stands last, behind good entries, so a check made
// while extracting would already have deleted the project's files.
TEST_F(GraphicProjectFiles, AHostileNameRefusesTheWholeArchiveBeforeAnythingIsTouched)
{
    // Each name breaks a different rule: parent steps with either slash, absolute and drive paths,
    // two database names other than the bare progettografico.mdb, a colon, a line break, a
    // 300-character name, and a link entry.
    const QStringList hostile{"../fuori.asp",
                              "../../etc/fuori.gif",
                              "/tmp/assoluto.asp",
                              "C:fuori.asp",
                              "c:\\windows\\x.gif",
                              "..\\fuori.asp",
                              "sotto/../../fuori.asp",
                              "it/../../../fuori.gif",
                              "..",
                              "database.mdb",
                              "db/progettografico.mdb",
                              "flusso:nascosto.gif",
                              "riga\nnuova.gif",
                              "it/" + QString(300, 'x') + ".gif",
                              "it/fuori.gif|link"};
    for (const QString& name : hostile) {
        SCOPED_TRACE(name.toStdString());
        // global.asa, a page and an image come first, so the archive is valid except for its last
        // entry.
        const QString archive =
            Foreign("ostile.zip", {{"global.asa", "g"}, {"default.asp", "h"}, {"logo.gif", "l"}, {name, "/etc"}});
        const auto before = Snapshot();
        QString error;
        EXPECT_EQ(Files().ImportProject(archive, &error), Result::Refused);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.endsWith("Il progetto grafico non è stato cambiato.")) << error.toStdString();
        EXPECT_EQ(Snapshot(), before);
        // Besides the snapshot, the places a parent-step or absolute name could reach outside the
        // project are checked directly.
        EXPECT_FALSE(QFileInfo::exists(project.FilePath("fuori.asp")));
        EXPECT_FALSE(QFileInfo::exists(project.FilePath("website/fuori.asp")));
        EXPECT_FALSE(QFileInfo::exists("/tmp/assoluto.asp"));
    }
}

// Made by zip from a folder with subfolders: each path is recreated below
// the folder its extension chooses, files already in those subfolders stay
// unless the archive brings one of the same path, and the folder entries
// make no folder of their own (no "moduli" among the images).
TEST_F(GraphicProjectFiles, PathsStoredInAnArchiveAreRecreatedBelowTheirFolder)
{
    outside.WriteFile("sito/global.asa", "global altrove");
    outside.WriteFile("sito/default.asp", "home altrove");
    outside.WriteFile("sito/progettografico.mdb", GraphicDatabase("altrove"));
    outside.WriteFile("sito/it/su_logo.gif", "GIF89a su");
    outside.WriteFile("sito/it/titolo.gif", "GIF89a titolo nuovo");
    outside.WriteFile("sito/moduli/ordine.asp", "modulo d'ordine");
    // The folder reaches sh as $0, so cd works even with spaces in the name. zip -r . run from
    // inside stores paths relative to sito, with folder entries for it/ and moduli/.
    const ToolRun zip = Program("sh", {"-c", "cd \"$0\" && zip -q -r ../altrove.zip .", outside.FilePath("sito")});
    ASSERT_EQ(zip.exitCode, 0) << zip.output.toStdString();

    QString error;
    ASSERT_EQ(Files().ImportProject(outside.FilePath("altrove.zip"), &error), Result::WithDatabase)
        << error.toStdString();
    EXPECT_EQ(project.ReadFile("website/images/it/su_logo.gif"), "GIF89a su");
    EXPECT_EQ(project.ReadFile("website/images/it/titolo.gif"), "GIF89a titolo nuovo");
    // ordine.asp goes to website/asp by its extension and keeps its moduli path below that folder.
    EXPECT_EQ(project.ReadFile("website/asp/moduli/ordine.asp"), "modulo d'ordine");
    EXPECT_EQ(project.ReadFile("website/asp/default.asp"), "home altrove");
    EXPECT_TRUE(project.Exists("website/images/prodotti/7.jpg"));
    // The moduli/ folder entry creates nothing among the images, and prodotti/, which the archive
    // lacks, keeps its file.
    EXPECT_FALSE(project.Exists("website/images/moduli"));
    EXPECT_FALSE(project.Exists("website/images/logo.gif")) << "the files of the folders themselves go";
    // No staging folder may be left in the project after a successful import.
    EXPECT_TRUE(QDir(project.Path()).entryList({".importazione-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

// A subfolder of the project that is a link elsewhere would carry the
// archive's file out of the project.
TEST_F(GraphicProjectFiles, APathThroughALinkInTheProjectIsRefused)
{
    // it becomes a symbolic link to an empty folder outside the project.
    QDir(project.FilePath("website/images/it")).removeRecursively();
    QDir().mkpath(outside.FilePath("altrove"));
    ASSERT_TRUE(QFile::link(outside.FilePath("altrove"), project.FilePath("website/images/it")));
    // The archive is otherwise importable without a database, so only the path through the link
    // can make it fail.
    const QString archive = Foreign("link.zip", {{"global.asa", "g"}, {"it/su_logo.gif", "fuori"}});
    const auto before = Snapshot();
    QString error;
    EXPECT_EQ(Files().ImportProject(archive, &error), Result::Refused);
    EXPECT_TRUE(error.contains("it/su_logo.gif")) << error.toStdString();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(QDir(outside.FilePath("altrove")).isEmpty());
}

// An entry whose data is damaged fails while extracting, after the good
// ones: the project keeps every file it had.
TEST_F(GraphicProjectFiles, AnImportThatFailsHalfWayLeavesTheProjectsFiles)
{
    // Stored entries keep their data as plain bytes in the archive, so the marker can be found and
    // changed in place. zzz.gif is the last entry.
    QString archive = Foreign("danneggiato.zip", {{"global.asa|stored", "global nuovo"},
                                                  {"default.asp|stored", "home nuova"},
                                                  {"progettografico.mdb|stored", GraphicDatabase("nuova")},
                                                  {"zzz.gif|stored", "DATI-DA-ROVINARE"}});
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The marker is replaced with one of the same length, so the archive's structure stays valid
    // but the recorded CRC no longer matches. The failure comes only when zzz.gif is extracted,
    // after the others.
    const QByteArray bytes = file.readAll().replace("DATI-DA-ROVINARE", "DATI-DA-ROVINATI");
    file.seek(0);
    file.write(bytes);
    file.close();

    const auto before = Snapshot();
    QString error;
    EXPECT_EQ(Files().ImportProject(archive, &error), Result::Refused);
    EXPECT_TRUE(error.contains("zzz.gif")) << error.toStdString();
    EXPECT_EQ(Snapshot(), before);
    // The staging folder of the failed import must be gone as well.
    EXPECT_TRUE(QDir(project.Path()).entryList({".importazione-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

struct DatabaseCase
{
    const char* label;
    std::function<QByteArray()> bytes;
};

// Combines the fixture with a parameter; GetParam gives the DatabaseCase to use.
class ForeignDatabase : public GraphicProjectFiles, public testing::WithParamInterface<DatabaseCase>
{
};

// The database entry must be a graphic project: anything else would take
// the merchant's design away for a file the editor cannot open. The
// project stays as it was, byte for byte.
TEST_P(ForeignDatabase, IsRefusedAndTheProjectStaysAsItWas)
{
    // The database sits among valid entries, so only its own check can refuse the archive.
    const QString archive = Foreign("estraneo.zip", {{"global.asa", "global nuovo"},
                                                     {"default.asp", "home nuova"},
                                                     {"progettografico.mdb", GetParam().bytes()},
                                                     {"logo.gif", "logo nuovo"}});
    const auto before = Snapshot();
    QString error;
    EXPECT_EQ(Files().ImportProject(archive, &error), Result::Refused);
    EXPECT_TRUE(error.contains("progettografico.mdb")) << error.toStdString();
    EXPECT_TRUE(error.endsWith("Il progetto grafico non è stato cambiato.")) << error.toStdString();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(QDir(project.Path()).entryList({".importazione-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ForeignDatabase,
    testing::Values(
        DatabaseCase{"ShopDatabase", [] { return DatabaseBytes(QtrDbFile::Shop); }},
        DatabaseCase{"EmptyFile", [] { return QByteArray(); }},
        DatabaseCase{"EmptyDatabase",
                     [] {
                         // A database file created and closed with no tables at all.
                         TempFolder folder;
                         CDaoDatabase db;
                         db.Open(folder.FilePath("vuoto.mdb"), true);
                         db.Close();
                         return folder.ReadFile("vuoto.mdb");
                     }},
        DatabaseCase{"HeaderOnly", [] { return QByteArray("SQLite format 3", 16); }},
        DatabaseCase{"HeaderAndText", [] { return QByteArray("SQLite format 3", 16) + QByteArray(4080, 'x'); }},
        DatabaseCase{"PlainText", [] { return QByteArray("non un database"); }},
        DatabaseCase{"MissingColumn",
                     [] {
                         return DatabaseBytes(QtrDbFile::Graphic, "senza colonna", [](CDaoDatabase& db) {
                             // One column is dropped from a table that otherwise exists.
                             db.Execute("ALTER TABLE Parametri DROP COLUMN Valore");
                         });
                     }},
        DatabaseCase{"MissingTable",
                     [] {
                         // One whole table is dropped.
                         return DatabaseBytes(QtrDbFile::Graphic, "senza tabella",
                                              [](CDaoDatabase& db) { db.Execute("DROP TABLE ClassiCSS"); });
                     }}),
    [](const auto& info) { return std::string(info.param.label); });

// More than the graphic project's tables and columns (a newer release's)
// is still a graphic project.
TEST_F(GraphicProjectFiles, AGraphicDatabaseWithMoreThanItNeedsIsTaken)
{
    // An added column and an added table; the imported file must match the archive's byte for
    // byte.
    const QByteArray database = DatabaseBytes(QtrDbFile::Graphic, "più ricco", [](CDaoDatabase& db) {
        db.Execute("ALTER TABLE CodiceASP ADD COLUMN Nota TEXT");
        db.Execute("CREATE TABLE Appunti (ID INTEGER, Testo TEXT)");
    });
    const QString archive = Foreign("ricco.zip", {{"global.asa", "g"}, {"progettografico.mdb", database}});
    QString error;
    ASSERT_EQ(Files().ImportProject(archive, &error), Result::WithDatabase) << error.toStdString();
    EXPECT_EQ(project.ReadFile("db/progettografico.mdb"), database);
}

} // namespace
