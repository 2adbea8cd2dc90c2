/*
 * Checks the file side of the shop synchronisation through AggiornamentoFile, rooted at a fresh
 * temporary folder for each test. Each test writes files under the root with the fixture's helpers
 * and calls one AggiornamentoFile operation with a backslash-separated relative folder, as the
 * desktop sends it. It then checks, straight on the disk, which files exist or what they hold. The
 * tests pin down which paths and names are refused with std::invalid_argument, how a first piece
 * replaces older variants while later pieces append, and which files deleting a row or emptying a
 * folder takes. A parameterised suite repeats the first-piece rules with the total size told and
 * not told.
 */
#include "platform/testing/TempFolder.h"
#include "server/sync/AggiornamentoFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace {

// Each test gets its own empty root folder and an AggiornamentoFile bound to it, so no file
// outlives a test.
class ShopFiles : public testing::Test
{
protected:
    // The parent folders are made first so that nested relative paths such as
    // images/prodotti/12.gif can be written in one call.
    void Write(const QString& relative, const QByteArray& content = "x")
    {
        QDir().mkpath(QFileInfo(m_root.FilePath(relative)).path());
        m_root.WriteFile(relative, content);
    }
    // Looks at the real file system, with forward slashes, so the check does not depend on how
    // AggiornamentoFile resolves paths.
    bool Exists(const QString& relative) const { return QFileInfo::exists(m_root.FilePath(relative)); }

    TempFolder m_root;
    // Members are built in declaration order, so m_root already exists when its path is handed to
    // m_files.
    AggiornamentoFile m_files{m_root.Path()};
};

TEST_F(ShopFiles, PathsStayInsideTheShopFolder)
{
    // Backslashes become forward slashes and the result is joined to the root.
    EXPECT_EQ(m_files.Cartella("images\\prodotti\\th"), m_root.Path() + "/images/prodotti/th");
    // Refused are parent steps (alone or reached through a subfolder), absolute paths in either
    // style, an empty segment from a doubled separator and a "." segment.
    for (const char* path : {"..", "images\\..\\..", "/etc", "C:\\Windows", "images\\\\x", "images/./x"})
        EXPECT_THROW(m_files.Cartella(path), std::invalid_argument) << path;
    // Refused names are the empty one, "..", any separator, a wildcard, the hidden ".name.part"
    // form and a trailing space or dot.
    for (const char* name : {"", "..", "a/b", "a\\b", "*.jpg", ".x.jpg.part", "x.asp ", "x.asp."})
        EXPECT_THROW(AggiornamentoFile::ControllaNome(name), std::invalid_argument) << name;

    // A link inside the site that leads out of it is not followed.
    TempFolder outside;
    // The link sits inside the root but points at a folder outside it.
    ASSERT_TRUE(QFile::link(outside.Path(), m_root.FilePath("fuga")));
    EXPECT_THROW(m_files.Cartella("fuga"), std::invalid_argument);
    // The fields are given as folder, name, first-piece flag, total size (-1 when not told) and
    // bytes.
    AggiornamentoFile::Pezzo pezzo{"fuga", "x.asp", true, -1, "evil"};
    EXPECT_THROW(m_files.ScriviPezzo(pezzo), std::invalid_argument);
    // The refusal must come before any byte is written through the link.
    EXPECT_FALSE(QFileInfo::exists(outside.FilePath("x.asp")));
}

TEST_F(ShopFiles, AFirstPieceWithoutTheTotalReplacesTheStemAndLaterPiecesAppend)
{
    // logo.gif sits one folder up and shares no stem with 12.jpg, so the first piece must leave
    // it.
    Write("images/prodotti/12.gif", "gif");
    Write("images/logo.gif", "keep");
    m_files.ScriviPezzo({"images\\prodotti", "12.jpg", true, -1, "abc"});
    EXPECT_FALSE(Exists("images/prodotti/12.gif"));
    // With the first flag false the bytes are appended: "abc" then "def" gives "abcdef".
    m_files.ScriviPezzo({"images\\prodotti", "12.jpg", false, -1, "def"});
    EXPECT_EQ(m_root.ReadFile("images/prodotti/12.jpg"), "abcdef");
    // A name without "." replaces only itself.
    Write("images/logo", "old");
    m_files.ScriviPezzo({"images", "logo", true, -1, "new"});
    EXPECT_EQ(m_root.ReadFile("images/logo"), "new");
    EXPECT_TRUE(Exists("images/logo.gif"));
}

TEST_F(ShopFiles, ProductAttachmentVariantsGoTogether)
{
    for (const char* file : {"d12_manual.pdf", "m12_manual.pdf", "p12_manual.pdf", "p12_manual2.pdf"})
        Write(QString("images/prodotti/files/") + file);
    // The first letter of the given stem is replaced by each of d, m and p, and the rest must
    // match exactly. x12_manual takes d12_manual.pdf, m12_manual.pdf and p12_manual.pdf, but
    // p12_manual2.pdf has a longer stem and stays.
    m_files.EliminaFilesProdotti("images\\prodotti\\files", "x12_manual");
    EXPECT_FALSE(Exists("images/prodotti/files/d12_manual.pdf"));
    EXPECT_FALSE(Exists("images/prodotti/files/m12_manual.pdf"));
    EXPECT_FALSE(Exists("images/prodotti/files/p12_manual.pdf"));
    EXPECT_TRUE(Exists("images/prodotti/files/p12_manual2.pdf"));
    // A missing folder is no error.
    EXPECT_NO_THROW(m_files.EliminaFilesProdotti("images\\banner", "x1"));
}

TEST_F(ShopFiles, EmptyingTheImagesKeepsTheCatalogueFolders)
{
    Write("images/it/sfondo.gif");
    Write("images/top.gif");
    Write("images/prodotti/5.jpg");
    Write("images/categorie/it/3.jpg");
    // Loose files and the language folder under images go, but the product and category trees stay
    // whole.
    m_files.SvuotaCartellaImmagini("images");
    EXPECT_FALSE(Exists("images/it/sfondo.gif"));
    EXPECT_FALSE(Exists("images/it"));
    EXPECT_FALSE(Exists("images/top.gif"));
    EXPECT_TRUE(Exists("images/prodotti/5.jpg"));
    EXPECT_TRUE(Exists("images/categorie/it/3.jpg"));
}

TEST_F(ShopFiles, ACategoryTakesItsIconsInEveryLanguage)
{
    Write("images/categorie/it/3.jpg");
    Write("images/categorie/en/3.gif");
    Write("images/categorie/en/33.gif");
    // Row 3 of Categorie takes 3 with any extension in every language folder; 33.gif has another
    // stem and stays.
    m_files.EliminaFileRecord("Categorie", 3);
    EXPECT_FALSE(Exists("images/categorie/it/3.jpg"));
    EXPECT_FALSE(Exists("images/categorie/en/3.gif"));
    EXPECT_TRUE(Exists("images/categorie/en/33.gif"));
    // The table named in other letter case names no files.
    Write("images/prodotti/4.jpg");
    // The table name is compared with its letter case, so "prodotti" matches no folder.
    m_files.EliminaFileRecord("prodotti", 4);
    EXPECT_TRUE(Exists("images/prodotti/4.jpg"));
}

TEST_F(ShopFiles, ADeletedRowTakesTheUnfinishedPiecesOfItsFiles)
{
    // Unfinished pieces are the hidden ".name.part" files. Deleting product 12 and category 3 must
    // take them in each folder where the finished files would go, while those for stem 123 stay.
    for (const char* file : {"images/prodotti/.12.jpg.part", "images/prodotti/th/.12.jpg.part",
                             "images/prodotti/files/.p12_manuale.pdf.part", "images/categorie/it/.3.gif.part",
                             "images/prodotti/.123.jpg.part", "images/prodotti/files/.p123_manuale.pdf.part"})
        Write(file);
    m_files.EliminaFileRecord("Prodotti", 12);
    m_files.EliminaFileRecord("Categorie", 3);
    EXPECT_FALSE(Exists("images/prodotti/.12.jpg.part"));
    EXPECT_FALSE(Exists("images/prodotti/th/.12.jpg.part"));
    EXPECT_FALSE(Exists("images/prodotti/files/.p12_manuale.pdf.part"));
    EXPECT_FALSE(Exists("images/categorie/it/.3.gif.part"));
    EXPECT_TRUE(Exists("images/prodotti/.123.jpg.part"));
    EXPECT_TRUE(Exists("images/prodotti/files/.p123_manuale.pdf.part"));
}

// What the template upload does stays possible: pages at the top, pictures
// below images/, the top's files emptied; the database folder is never
// among them.
TEST_F(ShopFiles, TheTemplateStillReachesThePagesAndThePictures)
{
    // The database file must come out of every step below with its content unchanged.
    Write("db/database.mdb", "database");
    Write("default.asp", "old");
    // An empty folder means the top of the shop, whose files are emptied.
    m_files.SvuotaHome("");
    EXPECT_FALSE(Exists("default.asp"));
    // The total 3 is the length of "new", so the file is complete with this one piece.
    m_files.ScriviPezzo({"", "default.asp", true, 3, "new"});
    m_files.ScriviPezzo({"", "global.asa", true, -1, "asa"});
    m_files.ScriviPezzo({"images\\it", "sfondo.gif", true, 3, "gif"});
    EXPECT_EQ(m_root.ReadFile("default.asp"), "new");
    EXPECT_TRUE(Exists("images/it/sfondo.gif"));
    m_files.EliminaFile("", "global.asa");
    EXPECT_FALSE(Exists("global.asa"));
    m_files.SvuotaCartellaImmagini("images");
    EXPECT_FALSE(Exists("images/it/sfondo.gif"));
    EXPECT_EQ(m_root.ReadFile("db/database.mdb"), "database");
    // Refused are the top itself, db, a path that resolves back to the top, a parent step and an
    // absolute path.
    for (const char* path : {"", "db", "images\\..", "..", "/images"})
        EXPECT_THROW(m_files.SvuotaCartellaImmagini(path), std::invalid_argument) << path;
    EXPECT_EQ(m_root.ReadFile("db/database.mdb"), "database");
}

// What a first piece takes with it: a picture its older copies in another
// picture format, nothing else ever. Both ways of sending are tried: the
// whole size told (the file appears with its last piece) and not told.
struct VariantCase
{
    // Used only to name the test instance.
    const char* name;
    // Relative path with forward slashes; the test splits it into a folder and a name.
    const char* sent;
    // Files written with "old" before the piece is sent.
    QStringList before;
    // Files that must still read "old" afterwards.
    QStringList kept;
    // Files that must be gone afterwards.
    QStringList removed;
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.name; }

// Each instance is one VariantCase paired with whether the total size is told.
class FirstPieceVariants : public ShopFiles, public testing::WithParamInterface<std::tuple<VariantCase, bool>>
{
};

TEST_P(FirstPieceVariants, OnlyPicturesReplacePictures)
{
    // When totalKnown is true the piece carries 3, the length of "new", so the file is complete
    // with it.
    const auto& [c, totalKnown] = GetParam();
    for (const QString& file : c.before)
        Write(file, "old");
    const QString sent = QString::fromLatin1(c.sent);
    // For "images/prodotti/12.jpg" the section up to the last slash is "images/prodotti", sent as
    // "images\prodotti"; a path without a slash is sent to the top with an empty folder.
    const QString folder = sent.contains('/') ? sent.section('/', 0, -2).replace('/', '\\') : QString();
    // The part after the last slash, for example "12.jpg".
    const QString name = sent.section('/', -1);
    m_files.ScriviPezzo({folder, name, true, totalKnown ? 3 : -1, "new"});
    // Even where the sent file already existed, as in PictureReplacesPicturesInAnyCase, it must
    // read "new": the first piece replaces it and does not append.
    EXPECT_EQ(m_root.ReadFile(sent), "new");
    for (const QString& file : c.kept)
        EXPECT_EQ(m_root.ReadFile(file), "old") << file.toStdString();
    for (const QString& file : c.removed)
        EXPECT_FALSE(Exists(file)) << file.toStdString();
}

// The template sends forum.asp and forum.inc to the top, contenuti.css
// beside contenuti.inc: whichever goes second must leave the other.
const VariantCase kVariantCases[] = {
    {"IncludeKeepsItsPage", "forum.inc", {"forum.asp", "forum.inc"}, {"forum.asp"}, {}},
    {"PageKeepsItsInclude", "ordini.asp", {"ordini.inc", "ordini.asp"}, {"ordini.inc"}, {}},
    {"StyleSheetKeepsItsInclude", "contenuti.css", {"contenuti.inc", "contenuti.asp"}, {"contenuti.inc", "contenuti.asp"}, {}},
    {"PageKeepsAPictureOfItsName", "logo.asp", {"logo.gif"}, {"logo.gif"}, {}},
    {"PictureReplacesPicturesInAnyCase",
     "images/prodotti/12.jpg",
     {"images/prodotti/12.gif", "images/prodotti/12.PNG", "images/prodotti/12.jpeg", "images/prodotti/12.Bmp",
      "images/prodotti/12.jpg"},
     {},
     {"images/prodotti/12.gif", "images/prodotti/12.PNG", "images/prodotti/12.jpeg", "images/prodotti/12.Bmp"}},
    {"PictureKeepsOtherKindsAndOtherStems",
     "images/prodotti/12.png",
     {"images/prodotti/12.pdf", "images/prodotti/12.css", "images/prodotti/123.jpg", "images/prodotti/1.gif"},
     {"images/prodotti/12.pdf", "images/prodotti/12.css", "images/prodotti/123.jpg", "images/prodotti/1.gif"},
     {}},
    {"UpperCasePictureTakesTheLowerCaseOne", "images/Logo.GIF", {"images/logo.jpg"}, {}, {"images/logo.jpg"}},
    {"FileWithoutExtensionReplacesOnlyItself", "images/logo", {"images/logo", "images/logo.gif"}, {"images/logo.gif"}, {}},
};

// Eight cases times two sizes give sixteen tests, named like IncludeKeepsItsPage_SizeTold.
INSTANTIATE_TEST_SUITE_P(Cases, FirstPieceVariants, testing::Combine(testing::ValuesIn(kVariantCases), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<VariantCase, bool>>& info) {
                             // The case name plus the size suffix keeps every generated test name
                             // unique.
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) ? "_SizeTold" : "_SizeNotTold");
                         });

} // namespace
