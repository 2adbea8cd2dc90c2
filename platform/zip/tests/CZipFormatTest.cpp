/*
 * Checks archives written by CZipContainer against outside tools: Python's zipfile, zip and unzip.
 * Tests cover the version-needed field and the level bits in both the central and local headers,
 * archives behind a self-extracting stub, entries with data descriptors, and entries compressed by
 * a method other than store or deflate. Fields runs a Python script that prints one line per entry
 * from both headers and fails unless zipfile's CRC test passes. Line builds the line an entry must
 * match when its two headers agree.
 */
#include "platform/testing/QtPrinters.h"
#include "platform/testing/TempFolder.h"
#include "platform/zip/CZipContainer.h"
#include "platform/zip/CZipException.h"
#include "ZipTestTools.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace ZipTestTools;

namespace {

// Per entry, as Python reads the central directory and the local header:
// name|method|version needed|flag|local version needed|local flag.
const char* const HeaderFields = R"(
import sys, zipfile, struct
data = open(sys.argv[1], 'rb').read()
z = zipfile.ZipFile(sys.argv[1])
if len(sys.argv) > 2:
    z.setpassword(sys.argv[2].encode())
for i in z.infolist():
    need, flag = struct.unpack('<HH', data[i.header_offset + 4:i.header_offset + 8])
    print(i.filename, i.compress_type, i.extract_version, i.flag_bits, need, flag, sep='|')
assert z.testzip() is None
)";

QStringList Fields(const QString& archive, const QString& password = {})
{
    // The password goes to the script only when one is given; the script sets it on the archive so
    // encrypted entries pass testzip.
    QStringList arguments{archive};
    if (!password.isEmpty())
        arguments << password;
    const ToolRun run = Python(HeaderFields, arguments);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    // One string per entry, in central directory order.
    return run.output.trimmed().split('\n', Qt::SkipEmptyParts);
}

QString Line(const char* name, int method, int need, int flag)
{
    // Need and flag are each written twice, so a line only matches when the local header agrees
    // with the central one: ("a", 8, 20, 6) gives "a|8|20|6|20|6".
    return QStringLiteral("%1|%2|%3|%4|%3|%4").arg(QLatin1String(name)).arg(method).arg(need).arg(flag);
}

struct LevelCase
{
    const char* label;
    int level;
    int method;
    int flag;
};

class LevelBits : public ::testing::TestWithParam<LevelCase>
{
};

// A program that unpacks by the flag's speed bits, or needs 2.0 features,
// reads the same in the central directory and in the local header.
TEST_P(LevelBits, FlagAndVersionNeededFollowTheLevel)
{
    TempFolder dir;
    dir.WriteFile("listino.txt", QByteArray("Articolo 0001;Sedia;12,50\n").repeated(400));
    const QString archive = dir.FilePath("levels.zip");
    CZipContainer zip;
    zip.OpenContainer(archive, CZipContainer::Create);
    ASSERT_TRUE(zip.AddFileEntry(dir.FilePath("listino.txt"), GetParam().level, false));
    zip.CloseContainer();

    // Version needed is 20 at every level, including stored.
    EXPECT_EQ(Fields(archive), QStringList({Line("listino.txt", GetParam().method, 20, GetParam().flag)}));
    // unzip -t checks every entry's CRC with a separate implementation.
    const ToolRun test = Command("unzip", {"-t", archive});
    EXPECT_EQ(test.exitCode, 0) << test.output.toStdString();
    zip.OpenContainer(archive, CZipContainer::OpenReadOnly);
    CZipEntryInfo info;
    ASSERT_TRUE(zip.GetEntryInfo(info, 0));
    EXPECT_EQ(info.flag, GetParam().flag);
    EXPECT_EQ(info.versionNeeded, 20);
    EXPECT_EQ(info.method, GetParam().method);
    ASSERT_TRUE(zip.ExtractEntry(0, dir.FilePath("out"), false));
    zip.CloseContainer();
    EXPECT_EQ(dir.ReadFile("out/listino.txt"), dir.ReadFile("listino.txt"));
}

// Expected flags follow the level mapping: 1 gives 6, 2 gives 4, 8 and 9 give 2, and -1, 3, 6 and
// 7 give 0. Level 0 stores the entry, with no bits.
INSTANTIATE_TEST_SUITE_P(Levels, LevelBits,
    ::testing::Values(LevelCase{"Default", -1, 8, 0}, LevelCase{"Stored", 0, 0, 0}, LevelCase{"Level1", 1, 8, 6},
                      LevelCase{"Level2", 2, 8, 4}, LevelCase{"Level3", 3, 8, 0}, LevelCase{"Level6", 6, 8, 0},
                      LevelCase{"Level7", 7, 8, 0}, LevelCase{"Level8", 8, 8, 2}, LevelCase{"Level9", 9, 8, 2}),
    [](const auto& info) { return std::string(info.param.label); });

// Folders, a header that asks for no compression and an encrypted entry
// need 2.0 as much as a deflated one; entries another program wrote keep
// what it gave them when ours are added.
TEST(CZipFormat, EveryEntryWrittenHereNeedsVersion20)
{
    TempFolder dir;
    dir.WriteFile("vecchio.txt", "scritto da un altro programma");
    const QString archive = dir.FilePath("misto.zip");
    // zip -0 stores the entry, and the test expects it to keep version needed 10 after entries are
    // added here.
    ASSERT_EQ(Command("zip", {"-q", "-0", archive, "vecchio.txt"}, dir.Path()).exitCode, 0);
    QDir(dir.Path()).mkpath("cartella");
    dir.WriteFile("segreto.txt", "riservato");

    CZipContainer zip;
    zip.OpenContainer(archive, CZipContainer::OpenExisting);
    ASSERT_TRUE(zip.AddFileEntry(dir.FilePath("cartella"), -1, false));
    CZipEntryInfo header;
    header.name = "nota.txt";
    header.method = 0;
    // A stored entry gets no level bits even though level 9 is passed.
    ASSERT_TRUE(zip.OpenNewEntry(header, 9));
    ASSERT_TRUE(zip.WriteNewEntryData("senza compressione", 18));
    zip.CloseNewEntry();
    zip.SetPassword("lago");
    ASSERT_TRUE(zip.AddFileEntry(dir.FilePath("segreto.txt"), -1, false));
    zip.CloseContainer();

    // Flag 9 on the encrypted entry is bit 0 (encrypted) with bit 3 (data descriptor), and no
    // level bits for the default level.
    EXPECT_EQ(Fields(archive, "lago"), QStringList({Line("vecchio.txt", 0, 10, 0), Line("cartella/", 0, 20, 0),
                                            Line("nota.txt", 0, 20, 0), Line("segreto.txt", 8, 20, 9)}));
    const ToolRun test = Command("unzip", {"-t", "-P", "lago", archive});
    EXPECT_EQ(test.exitCode, 0) << test.output.toStdString();
}

// What a self-extracting program puts in front of its archive: the
// archive's offsets still count from its own first byte.
QByteArray Stub()
{
    // 3000 bytes in all. The later startsWith check compares against a second call, so it relies
    // on Random giving the same bytes for the same seed.
    return QByteArray("MZ") + Random(2998, 42);
}

// An archive made by zip with two entries, behind a stub (cat stub a.zip).
QString StubbedArchive(const TempFolder& dir)
{
    dir.WriteFile("src/default.asp", "<% Response.Write(\"home\") %>");
    dir.WriteFile("src/logo.gif", Random(20000, 9));
    EXPECT_EQ(Command("zip", {"-q", "../plain.zip", "default.asp", "logo.gif"}, dir.FilePath("src")).exitCode, 0);
    // The offsets zip wrote count from plain.zip's first byte, so in sfx.zip every one of them
    // falls 3000 bytes short.
    dir.WriteFile("sfx.zip", Stub() + dir.ReadFile("plain.zip"));
    return dir.FilePath("sfx.zip");
}

TEST(CZipFormat, AnArchiveBehindAStubIsRead)
{
    TempFolder dir;
    const QString archive = StubbedArchive(dir);
    CZipContainer zip;
    zip.OpenContainer(archive, CZipContainer::OpenReadOnly);
    ASSERT_EQ(zip.CountEntries(), 2);
    // The test expects this lookup, with false, to find "logo.gif" under the upper-case name.
    EXPECT_EQ(zip.FindEntry("LOGO.GIF", false), 1);
    for (int i = 0; i < zip.CountEntries(); ++i)
        ASSERT_TRUE(zip.ExtractEntry(i, dir.FilePath("out"), true)) << i;
    zip.CloseContainer();
    EXPECT_EQ(dir.ReadFile("out/default.asp"), dir.ReadFile("src/default.asp"));
    EXPECT_EQ(dir.ReadFile("out/logo.gif"), dir.ReadFile("src/logo.gif"));
}

TEST(CZipFormat, EntriesAddedBehindAStubKeepItInFront)
{
    TempFolder dir;
    const QString archive = StubbedArchive(dir);
    dir.WriteFile("stile.css", "body{color:#336}");
    CZipContainer zip;
    zip.OpenContainer(archive, CZipContainer::OpenExisting);
    ASSERT_TRUE(zip.AddFileEntry(dir.FilePath("stile.css"), -1, false));
    zip.CloseContainer();

    // The stub must survive byte for byte after the archive behind it is rewritten.
    EXPECT_TRUE(dir.ReadFile("sfx.zip").startsWith(Stub()));
    EXPECT_EQ(Fields(archive).size(), 3);
    zip.OpenContainer(archive, CZipContainer::OpenReadOnly);
    ASSERT_EQ(zip.CountEntries(), 3);
    for (int i = 0; i < zip.CountEntries(); ++i)
        ASSERT_TRUE(zip.ExtractEntry(i, dir.FilePath("out"), true)) << i;
    zip.CloseContainer();
    EXPECT_EQ(dir.ReadFile("out/logo.gif"), dir.ReadFile("src/logo.gif"));
    EXPECT_EQ(dir.ReadFile("out/stile.css"), "body{color:#336}");
    // No ".part" file may be left in the folder once the container is closed.
    QStringList left = QDir(dir.Path()).entryList({"*.part"}, QDir::Files);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

// Written to a pipe, a zip writer puts CRC and sizes in a descriptor
// after each entry's data: it must say what the central directory says.
TEST(CZipFormat, DataDescriptorsAreReadAndChecked)
{
    TempFolder dir;
    dir.WriteFile("a.txt", QByteArray("descrittore ").repeated(500));
    dir.WriteFile("b.bin", Random(3000, 4));
    // The script is passed as $0 to sh. Piping through cat leaves zipfile an output it cannot
    // seek, so it writes a descriptor after each entry's data.
    const ToolRun made = Command("sh", {"-c", "python3 -c \"$0\" | cat > piped.zip", R"(
import sys, zipfile
with zipfile.ZipFile(sys.stdout.buffer, 'w', zipfile.ZIP_DEFLATED) as z:
    for name in ('a.txt', 'b.bin'):
        z.writestr(name, open(name, 'rb').read())
)"}, dir.Path());
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
    CZipContainer zip;
    zip.OpenContainer(dir.FilePath("piped.zip"), CZipContainer::OpenReadOnly);
    CZipEntryInfo info;
    ASSERT_TRUE(zip.GetEntryInfo(info, 0));
    EXPECT_EQ(info.flag & 8, 8) << "the flag says the descriptor is there";
    for (int i = 0; i < zip.CountEntries(); ++i)
        ASSERT_TRUE(zip.ExtractEntry(i, dir.FilePath("out"), true)) << i;
    zip.CloseContainer();
    EXPECT_EQ(dir.ReadFile("out/a.txt"), dir.ReadFile("a.txt"));
    EXPECT_EQ(dir.ReadFile("out/b.bin"), dir.ReadFile("b.bin"));

    QByteArray bytes = dir.ReadFile("piped.zip");
    // The first descriptor belongs to a.txt. Flipping byte 4 alters the first byte of its CRC, so
    // it no longer matches the central header.
    const int descriptor = int(bytes.indexOf(QByteArray("PK\x07\x08", 4)));
    ASSERT_GT(descriptor, 0) << "zip wrote no descriptor";
    bytes[descriptor + 4] = char(bytes[descriptor + 4] ^ 0x55);
    dir.WriteFile("altered.zip", bytes);
    zip.OpenContainer(dir.FilePath("altered.zip"), CZipContainer::OpenReadOnly);
    try {
        zip.ExtractEntry(0, dir.FilePath("bad"), true);
        FAIL() << "a descriptor that contradicts the directory was taken";
    } catch (const CZipException& e) {
        EXPECT_EQ(e.GetCause(), CZipException::Damaged);
    }
    zip.CloseContainer(true);
    // The rejected entry must leave no file behind.
    EXPECT_FALSE(dir.Exists("bad/a.txt"));
}

// Only stored and deflated entries are read: another method is an
// archive this program does not understand.
TEST(CZipFormat, AMethodOtherThanStoreOrDeflateIsCause10)
{
    TempFolder dir;
    const QString archive = dir.FilePath("bzip2.zip");
    // The first entry is stored and must extract; the second uses bzip2, which the reader must
    // refuse with cause 10.
    const ToolRun made = Python(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    z.writestr('piano.txt', b'stored', zipfile.ZIP_STORED)
    z.writestr('bz.txt', b'bzip2 ' * 100, zipfile.ZIP_BZIP2)
)", {archive});
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
    CZipContainer zip;
    zip.OpenContainer(archive, CZipContainer::OpenReadOnly);
    ASSERT_TRUE(zip.ExtractEntry(0, dir.FilePath("out"), true));
    try {
        zip.ExtractEntry(1, dir.FilePath("out"), true);
        FAIL() << "a bzip2 entry was read";
    } catch (const CZipException& e) {
        EXPECT_EQ(e.GetCause(), CZipException::Damaged);
    }
    zip.CloseContainer(true);
    EXPECT_FALSE(dir.Exists("out/bz.txt"));
}

} // namespace
