/*
 * Tests of spanned archives. CZipContainer writes a set of numbered volumes capped at a given
 * size, reads them back as one archive, and reads volumes made by the zip tool once they are
 * renamed to its .000/.001 naming. It rejects a missing volume, a central header split across two
 * volumes, and spanning without a volume size. WriteSpanned builds a spanned set from three random
 * files. WriteTwoVolumes forges a two-volume set from a plain archive by patching its central
 * directory and end record. Some checks also run the external zip and unzip tools on the result.
 */
#include "platform/testing/TempFolder.h"
#include "platform/zip/CZipContainer.h"
#include "platform/zip/CZipDirectoryIndex.h"
#include "platform/zip/CZipDiskStore.h"
#include "platform/zip/CZipException.h"
#include "ZipTestTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace ZipTestTools;

namespace {

// Writes three files of random bytes (250000 in all) into a spanned archive.
void WriteSpanned(const TempFolder& dir, const QString& archive, qint64 volumeSize)
{
    dir.WriteFile("one.bin", Random(100000, 1));
    dir.WriteFile("two.bin", Random(100000, 2));
    dir.WriteFile("three.bin", Random(50000, 3));
    CZipContainer zip;
    zip.OpenContainer(archive, CZipContainer::CreateSpanned, volumeSize);
    // Right after creating with CreateSpanned the span mode reads 1; a spanned set opened again
    // reports -1, as the volume-numbering test checks.
    EXPECT_EQ(zip.GetSpanMode(), 1);
    for (const char* name : {"one.bin", "two.bin", "three.bin"})
        EXPECT_TRUE(zip.AddFileEntry(dir.FilePath(name), 0, false));
    zip.CloseContainer();
}

// Cuts a plain archive at `cut` into two volumes (span.000 with the
// spanning signature, and span.zip), with the offsets and volume numbers
// a spanned archive gives; every entry lies before the cut.
void WriteTwoVolumes(const TempFolder& dir, const QByteArray& plain, int cut)
{
    using Index = CZipDirectoryIndex;
    QByteArray fixed = plain;
    // The end record is found from the back by its last signature. Its offset 16 holds where the
    // central directory starts, and its offset 10 holds the total entry count.
    const int endAt = int(plain.lastIndexOf(QByteArray("PK\x05\x06", 4)));
    const int directory = int(Index::U32(plain, endAt + 16));
    const int count = Index::U16(plain, endAt + 10);
    for (int i = 0, at = directory; i < count; ++i) {
        // span.000 gains the 4-byte spanning signature in front, so every local header moves 4
        // bytes on. Each central header's local-header offset, at 42, is therefore raised by 4.
        Index::Put32(fixed, at + 42, Index::U32(fixed, at + 42) + 4);
        // The next central header follows 46 fixed bytes plus the name, extra-field and comment
        // lengths stored at 28, 30 and 32.
        at += 46 + Index::U16(fixed, at + 28) + Index::U16(fixed, at + 30) + Index::U16(fixed, at + 32);
    }
    // This is true even when the cut falls inside the directory, as with directory + 20. The end
    // record then says the directory starts on the first volume while its tail lies on the second.
    const bool directoryOnFirst = cut > directory;
    // The end record sits on the last volume, which is numbered 1.
    Index::Put16(fixed, endAt + 4, 1);
    Index::Put16(fixed, endAt + 6, directoryOnFirst ? 0 : 1);
    Index::Put16(fixed, endAt + 8, directoryOnFirst ? 0 : quint16(count));
    // The offset is relative to the volume holding the directory. On span.000 it is shifted by the
    // 4-byte signature; with the cut exactly at the directory start it is 0 on span.zip.
    Index::Put32(fixed, endAt + 16, quint32(directoryOnFirst ? directory + 4 : directory - cut));
    QDir().mkpath(dir.FilePath("set"));
    // span.000 takes the signature plus the first cut bytes, and span.zip the rest. The rest must
    // still hold the end record, so cut may not pass it.
    dir.WriteFile("set/span.000", QByteArray("PK\x07\x08", 4) + fixed.left(cut));
    dir.WriteFile("set/span.zip", fixed.mid(cut));
}

} // namespace

// Headers are written at once, never across two volumes: a central header
// that runs on into the next volume makes the archive unreadable.
TEST(CZipSpan, ACentralHeaderAcrossTwoVolumesIsCause10)
{
    TempFolder dir;
    dir.WriteFile("a.txt", "primo");
    dir.WriteFile("b.txt", "secondo");
    CZipContainer zip;
    zip.OpenContainer(dir.FilePath("plain.zip"), CZipContainer::Create);
    ASSERT_TRUE(zip.AddFileEntry(dir.FilePath("a.txt"), 0, false));
    ASSERT_TRUE(zip.AddFileEntry(dir.FilePath("b.txt"), 0, false));
    zip.CloseContainer();
    const QByteArray plain = dir.ReadFile("plain.zip");
    // The central directory's offset is read from the end record, the same way WriteTwoVolumes
    // reads it.
    const int directory =
        int(CZipDirectoryIndex::U32(plain, int(plain.lastIndexOf(QByteArray("PK\x05\x06", 4))) + 16));

    // Cut where the directory starts: a sound spanned archive.
    WriteTwoVolumes(dir, plain, directory);
    zip.OpenContainer(dir.FilePath("set/span.zip"), CZipContainer::OpenReadOnly);
    ASSERT_EQ(zip.CountEntries(), 2);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(zip.ExtractEntry(i, dir.FilePath("out"), true)) << i;
    zip.CloseContainer();
    EXPECT_EQ(dir.ReadFile("out/b.txt"), "secondo");

    // Cut inside the first central header.
    WriteTwoVolumes(dir, plain, directory + 20);
    try {
        // The throw is expected from OpenContainer itself, with the Damaged cause, before any
        // entry is extracted.
        zip.OpenContainer(dir.FilePath("set/span.zip"), CZipContainer::OpenReadOnly);
        FAIL() << "a header across two volumes was read";
    } catch (const CZipException& e) {
        EXPECT_EQ(e.GetCause(), CZipException::Damaged);
    }
}

TEST(CZipSpan, FixedSizeVolumesAreNumberedAndTheLastTakesTheArchiveName)
{
    TempFolder dir;
    const QString archive = dir.FilePath("set/catalogo.zip");
    QDir().mkpath(dir.FilePath("set"));
    // 250000 bytes of file data in volumes of at most 100000 bytes need at least three volumes.
    // The test expects exactly .000, .001 and a last one named .zip.
    WriteSpanned(dir, archive, 100000);

    // The names are sorted, so the list compares in order.
    const QStringList volumes = QDir(dir.FilePath("set")).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(volumes, QStringList({"catalogo.000", "catalogo.001", "catalogo.zip"}));
    for (const QString& v : volumes)
        EXPECT_LE(QFileInfo(dir.FilePath("set/" + v)).size(), 100000) << v.toStdString();
    EXPECT_TRUE(dir.ReadFile("set/catalogo.000").startsWith(QByteArray("PK\x07\x08", 4)));

    CZipContainer zip;
    zip.OpenContainer(archive, CZipContainer::OpenExisting);
    // Reopened, the set reports span mode -1 and refuses new entries.
    EXPECT_EQ(zip.GetSpanMode(), -1);
    EXPECT_FALSE(zip.AddFileEntry(dir.FilePath("one.bin"), 0, false)) << "a spanned archive is read only";
    for (int i = 0; i < zip.CountEntries(); ++i)
        ASSERT_TRUE(zip.ExtractEntry(i, dir.FilePath("out"), true));
    zip.CloseContainer();
    for (const char* name : {"one.bin", "two.bin", "three.bin"})
        EXPECT_EQ(dir.ReadFile(QStringLiteral("out/") + name), dir.ReadFile(name)) << name;

    // Info-ZIP names the same volumes .z01, .z02 ... and joins them.
    QFile::copy(dir.FilePath("set/catalogo.000"), dir.FilePath("set/info.z01"));
    QFile::copy(dir.FilePath("set/catalogo.001"), dir.FilePath("set/info.z02"));
    QFile::copy(archive, dir.FilePath("set/info.zip"));
    const ToolRun joined = Command("zip", {"-q", "-s", "0", "info.zip", "--out", "joined.zip"}, dir.FilePath("set"));
    ASSERT_EQ(joined.exitCode, 0) << joined.output.toStdString();
    const ToolRun test = Command("unzip", {"-t", dir.FilePath("set/joined.zip")});
    EXPECT_EQ(test.exitCode, 0) << test.output.toStdString();
}

TEST(CZipSpan, AnArchiveThatFitsOneVolumeIsPlain)
{
    TempFolder dir;
    const QString archive = dir.FilePath("small.zip");
    // 1000000 bytes is more than the three files need, so no .000 volume is made. The file starts
    // with a local header, not the spanning signature.
    WriteSpanned(dir, archive, 1000000);
    EXPECT_FALSE(dir.Exists("small.000"));
    EXPECT_TRUE(dir.ReadFile("small.zip").startsWith(QByteArray("PK\x03\x04", 4)));
    const ToolRun test = Command("unzip", {"-t", archive});
    EXPECT_EQ(test.exitCode, 0) << test.output.toStdString();
}

TEST(CZipSpan, VolumesMadeByZipAreReadHere)
{
    TempFolder dir;
    dir.WriteFile("big.bin", Random(150000, 5));
    dir.WriteFile("small.txt", "ciao");
    // zip -s 64k splits about 150000 bytes into .z01, .z02 and .zip. The renames give the first
    // two the .000/.001 names this reader looks for.
    const ToolRun made = Command("zip", {"-q", "-s", "64k", "split.zip", "big.bin", "small.txt"}, dir.Path());
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
    ASSERT_TRUE(dir.Exists("split.z01"));
    QFile::rename(dir.FilePath("split.z01"), dir.FilePath("split.000"));
    QFile::rename(dir.FilePath("split.z02"), dir.FilePath("split.001"));

    CZipContainer zip;
    zip.OpenContainer(dir.FilePath("split.zip"), CZipContainer::OpenReadOnly);
    for (int i = 0; i < zip.CountEntries(); ++i)
        ASSERT_TRUE(zip.ExtractEntry(i, dir.FilePath("out"), true));
    zip.CloseContainer();
    EXPECT_EQ(dir.ReadFile("out/big.bin"), dir.ReadFile("big.bin"));
    EXPECT_EQ(dir.ReadFile("out/small.txt"), "ciao");
}

TEST(CZipSpan, AMissingVolumeAndRemovableDisksAreErrors)
{
    TempFolder dir;
    const QString archive = dir.FilePath("gap.zip");
    WriteSpanned(dir, archive, 100000);
    // Removing gap.001 leaves only .000 and .zip, so opening must fail with FileError.
    QFile::remove(dir.FilePath("gap.001"));
    CZipContainer zip;
    try {
        zip.OpenContainer(archive, CZipContainer::OpenReadOnly);
        FAIL() << "opened without its middle volume";
    } catch (const CZipException& e) {
        EXPECT_EQ(e.GetCause(), CZipException::FileError);
    }
    try {
        // With a volume size of 0 the container expects removable disks. None of the volume-change
        // dialogue it needs is set here, so it throws NoVolumeCallback.
        zip.OpenContainer(dir.FilePath("disks.zip"), CZipContainer::CreateSpanned, 0);
        FAIL() << "removable disks need a volume-change dialogue";
    } catch (const CZipException& e) {
        EXPECT_EQ(e.GetCause(), CZipException::NoVolumeCallback);
    }
}
