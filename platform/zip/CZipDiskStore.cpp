/*
 * Converts between a plain archive and a set of spanned volumes, and copies an archive out from
 * behind the bytes in front of it and back again. JoinVolumes takes the volume count from the end
 * record of the last volume. It lays all volumes end to end in one file and records where each one
 * starts and ends there. It then rewrites every central header with an absolute offset and volume
 * 0, and appends a new end record. SplitArchive hands the plain archive's end record and a
 * VolumeWriter to WriteVolumes, which copies the entries in file order and rewrites each header to
 * the volume and offset where its local header landed. If anything throws, every volume written so
 * far is deleted.
 */
#include "platform/zip/CZipDiskStore.h"

#include "platform/zip/CZipDirectoryIndex.h"
#include "platform/zip/CZipException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace {

using Index = CZipDirectoryIndex;

// Bounds how much one read holds in memory.
constexpr qint64 CopyChunk = 1 << 20;

// Returns the same file so the call can be used inline; Qt's error string goes into the FileError.
QFile& OpenOrThrow(QFile& file, QIODevice::OpenMode mode)
{
    if (!file.open(mode))
        throw CZipException(CZipException::FileError, file.fileName(), file.errorString());
    return file;
}

// An empty read before `length` bytes are copied means the source is shorter than its records say,
// which is damage rather than an I/O failure.
void CopyRange(QIODevice& from, QIODevice& to, qint64 length, const QString& path)
{
    while (length > 0) {
        const QByteArray chunk = from.read(qMin(length, CopyChunk));
        if (chunk.isEmpty())
            throw CZipException(CZipException::Damaged, path);
        if (to.write(chunk) != chunk.size())
            throw CZipException(CZipException::FileError, path);
        length -= chunk.size();
    }
}

// Writes volumes one after another; a record written at once moves to a
// fresh volume when it does not fit, entry data fills each volume up.
class VolumeWriter
{
public:
    // Volume 0 is opened at once, so a writer always has an open file and an unwritable first
    // volume throws from here.
    VolumeWriter(const QString& archivePath, qint64 volumeSize)
        : m_archivePath(archivePath), m_volumeSize(volumeSize)
    {
        Open();
    }

    int Volume() const { return m_volume; }
    qint64 Used() const { return m_used; }
    // An empty volume takes anything, so a record larger than a whole volume is still written
    // instead of calling Next forever. With a volume size of 100 and 90 used, a 20-byte record
    // does not fit (10 < 20) and moves on.
    bool Fits(qint64 length) const { return m_used == 0 || m_volumeSize - m_used >= length; }

    void WriteAtOnce(const QByteArray& bytes)
    {
        if (!Fits(bytes.size()))
            Next();
        Put(bytes);
    }

    // The chunk is bounded by what is left to copy, the room left in this volume and CopyChunk.
    // With a size of 1000, 990 used and 50 to copy, it reads 10, opens the next volume, then reads
    // 40.
    void WriteSpread(QIODevice& from, qint64 length)
    {
        while (length > 0) {
            if (m_used >= m_volumeSize)
                Next();
            const QByteArray chunk = from.read(std::min({length, m_volumeSize - m_used, CopyChunk}));
            if (chunk.isEmpty())
                throw CZipException(CZipException::Damaged, m_archivePath);
            Put(chunk);
            length -= chunk.size();
        }
    }

    // The last volume is renamed to the archive's own name, replacing any file already there.
    void Finish()
    {
        m_file.close();
        QFile::remove(m_archivePath);
        if (!QFile::rename(m_file.fileName(), m_archivePath))
            throw CZipException(CZipException::FileError, m_archivePath);
    }

    // Deletes files 0 through the current volume.
    void RemoveAll()
    {
        m_file.close();
        for (int v = 0; v <= m_volume; ++v)
            QFile::remove(CZipDiskStore::VolumePath(m_archivePath, v));
    }

private:
    void Open()
    {
        m_file.setFileName(CZipDiskStore::VolumePath(m_archivePath, m_volume));
        OpenOrThrow(m_file, QIODevice::WriteOnly | QIODevice::Truncate);
        m_used = 0;
    }

    void Next()
    {
        // Numbers must stay within the three-digit suffix VolumePath builds, so the 999th volume
        // (number 998) is the last one allowed.
        if (m_volume + 1 >= CZipDiskStore::MaxVolumes)
            throw CZipException(CZipException::TooManyVolumes, m_archivePath);
        m_file.close();
        ++m_volume;
        Open();
    }

    void Put(const QByteArray& bytes)
    {
        if (m_file.write(bytes) != bytes.size())
            throw CZipException(CZipException::FileError, m_file.fileName(), m_file.errorString());
        // m_used counts bytes in the current volume only; Used() minus a record's size is the
        // offset where that record began.
        m_used += bytes.size();
    }

    QString m_archivePath;
    qint64 m_volumeSize;
    int m_volume = 0;
    qint64 m_used = 0;
    QFile m_file;
};

QByteArray SignatureBytes()
{
    QByteArray b(4, '\0');
    Index::Put32(b, 0, Index::SpanSignature);
    return b;
}

// Headers are parsed from the plain file's directory, and their volume and offset fields are
// changed in place before they are written out in their original order.
void WriteVolumes(QFile& plain, const Index::EndRecord& end, VolumeWriter& out, const QString& path)
{
    plain.seek(end.directoryOffset);
    QList<Index::Header> headers = Index::ParseHeaders(plain.read(end.directorySize), end.totalEntries, path);
    std::vector<int> order(headers.size());
    for (int i = 0; i < int(order.size()); ++i)
        order[i] = i;
    // Sorting by local offset lets the copy move forward through the file, and it lets each
    // entry's span end where the next local header starts.
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return headers[a].LocalOffset() < headers[b].LocalOffset(); });

    // The signature is counted in Used(), so the first local header on volume 0 lies at offset 4.
    out.WriteAtOnce(SignatureBytes());
    for (size_t k = 0; k < order.size(); ++k) {
        Index::Header& header = headers[order[k]];
        const qint64 start = header.LocalOffset();
        // The span runs to the next local header, or to the directory for the last entry, so a
        // data descriptor after the data goes along with it.
        const qint64 end_ = k + 1 < order.size() ? headers[order[k + 1]].LocalOffset() : end.directoryOffset;
        plain.seek(start);
        // 30 bytes is the fixed part of a local header; its name and extra lengths give the
        // header's full length.
        const QByteArray fixed = plain.read(30);
        const qint64 localLength = Index::LocalHeaderLength(fixed, path);
        plain.seek(start);
        const QByteArray local = plain.read(localLength);
        out.WriteAtOnce(local);
        header.SetVolume(quint16(out.Volume()));
        // Offset is taken after the write, so a volume move is accounted for: Used() 44 after a
        // 40-byte header gives offset 4.
        header.SetLocalOffset(quint32(out.Used() - local.size()));
        out.WriteSpread(plain, end_ - start - localLength);
    }

    // The count restarts at the first header and whenever a header moves to a new volume, so it
    // ends up counting the headers on the volume where the directory ends.
    Index::EndRecord record = end;
    record.directorySize = 0;
    record.entriesOnVolume = 0;
    for (int i = 0; i < headers.size(); ++i) {
        const int volumeBefore = out.Volume();
        out.WriteAtOnce(headers[i].bytes);
        if (i == 0 || out.Volume() != volumeBefore)
            record.entriesOnVolume = 0;
        if (i == 0) {
            record.directoryVolume = quint16(out.Volume());
            record.directoryOffset = quint32(out.Used() - headers[i].bytes.size());
        }
        ++record.entriesOnVolume;
        record.directorySize += quint32(headers[i].bytes.size());
    }
    // The end record goes at once too: on a fresh volume it counts no
    // entries there.
    const QByteArray probe = record.Bytes();
    // Bytes() is the same size whatever the field values, so the probe predicts whether
    // WriteAtOnce will move the record to the next volume.
    if (!out.Fits(probe.size())) {
        record.thisVolume = quint16(out.Volume() + 1);
        record.entriesOnVolume = 0;
    } else {
        record.thisVolume = quint16(out.Volume());
    }
    out.WriteAtOnce(record.Bytes());
}

} // namespace

QString CZipDiskStore::VolumePath(const QString& archivePath, int number)
{
    const QFileInfo info(archivePath);
    // Same folder, name with its last suffix dropped, and the number padded to three digits:
    // "/a/site.zip" with 7 gives "/a/site.007".
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".%1").arg(number, 3, 10, QLatin1Char('0')));
}

void CZipDiskStore::JoinVolumes(const QString& archivePath, const QString& plainPath)
{
    QFile last(archivePath);
    OpenOrThrow(last, QIODevice::ReadOnly);
    const Index::EndRecord end = Index::ReadEndRecord(last, archivePath);
    last.close();
    const int lastVolume = end.thisVolume;

    QFile out(plainPath);
    OpenOrThrow(out, QIODevice::ReadWrite | QIODevice::Truncate);
    // base[v] is where volume v's offsets count from in the joined file. For volume 0 it sits 4
    // before its first byte, so an offset of 4 written while splitting maps to 0.
    std::vector<qint64> base(lastVolume + 1);
    std::vector<qint64> finish(lastVolume + 1);   // where each volume ends in the joined file
    for (int v = 0; v <= lastVolume; ++v) {
        QFile volume(v == lastVolume ? archivePath : VolumePath(archivePath, v));
        OpenOrThrow(volume, QIODevice::ReadOnly);
        qint64 skipped = 0;
        // Padding lets an empty or shorter first volume be compared without reading past its end.
        if (v == 0 && Index::U32(volume.peek(4).leftJustified(4, '\0'), 0) == Index::SpanSignature) {
            volume.read(4);
            skipped = 4;
        }
        base[v] = out.pos() - skipped;
        CopyRange(volume, out, volume.size() - skipped, volume.fileName());
        // finish ascends with v, which the upper_bound below depends on.
        finish[v] = out.pos();
    }

    // Checked before indexing base, which has one slot per volume.
    if (end.directoryVolume > lastVolume)
        throw CZipException(CZipException::Damaged, archivePath);
    const qint64 directoryStart = base[end.directoryVolume] + end.directoryOffset;
    // The directory must lie between the file's start and the end record, which sits at position
    // in the last volume.
    if (directoryStart < 0 || directoryStart + end.directorySize > base[lastVolume] + end.position)
        throw CZipException(CZipException::Damaged, archivePath);
    out.seek(directoryStart);
    QList<Index::Header> headers = Index::ParseHeaders(out.read(end.directorySize), end.totalEntries, archivePath);
    QByteArray directory;
    qint64 at = directoryStart;
    for (Index::Header& header : headers) {
        // A header is written at once: one that runs on into the next
        // volume is no header of a sound archive.
        const auto volume = std::upper_bound(finish.begin(), finish.end(), at);
        if (volume == finish.end() || at + header.bytes.size() > *volume)
            throw CZipException(CZipException::Damaged, archivePath);
        at += header.bytes.size();
        if (header.Volume() > lastVolume)
            throw CZipException(CZipException::Damaged, archivePath);
        const qint64 offset = base[header.Volume()] + header.LocalOffset();
        // A local header can only lie before the directory.
        if (offset < 0 || offset >= directoryStart)
            throw CZipException(CZipException::Damaged, archivePath);
        header.SetLocalOffset(quint32(offset));
        header.SetVolume(0);
        directory += header.bytes;
    }

    Index::EndRecord record = end;
    record.thisVolume = 0;
    record.directoryVolume = 0;
    record.entriesOnVolume = end.totalEntries;
    record.directoryOffset = quint32(directoryStart);
    // Cuts off the old directory and end record. The rebuilt headers have the same lengths, so
    // directorySize still holds.
    out.resize(directoryStart);
    out.seek(directoryStart);
    if (out.write(directory + record.Bytes()) != directory.size() + record.Bytes().size())
        throw CZipException(CZipException::FileError, plainPath, out.errorString());
}

void CZipDiskStore::SplitArchive(const QString& plainPath, const QString& archivePath, qint64 volumeSize)
{
    QFile plain(plainPath);
    OpenOrThrow(plain, QIODevice::ReadOnly);
    // A file that fits in one volume is only renamed, so it gets no spanning signature and stays a
    // plain archive.
    if (plain.size() <= volumeSize) {
        plain.close();
        QFile::remove(archivePath);
        if (!QFile::rename(plainPath, archivePath))
            throw CZipException(CZipException::FileError, archivePath);
        return;
    }
    const Index::EndRecord end = Index::ReadEndRecord(plain, plainPath);
    VolumeWriter out(archivePath, volumeSize);
    try {
        WriteVolumes(plain, end, out, plainPath);
        out.Finish();
    } catch (...) {
        out.RemoveAll();
        throw;
    }
    plain.close();
    QFile::remove(plainPath);
}

void CZipDiskStore::CopyWithoutStub(const QString& archivePath, qint64 bytesBefore, const QString& plainPath)
{
    QFile in(archivePath);
    OpenOrThrow(in, QIODevice::ReadOnly);
    QFile out(plainPath);
    OpenOrThrow(out, QIODevice::WriteOnly | QIODevice::Truncate);
    in.seek(bytesBefore);
    // Everything after the first `bytesBefore` bytes is copied, up to the end of the file.
    CopyRange(in, out, in.size() - bytesBefore, archivePath);
}

void CZipDiskStore::PutBackStub(const QString& plainPath, const QString& archivePath, qint64 bytesBefore)
{
    QFile stub(archivePath);
    OpenOrThrow(stub, QIODevice::ReadOnly);
    QFile plain(plainPath);
    OpenOrThrow(plain, QIODevice::ReadOnly);
    // The stub is still read from the old file while QSaveFile writes elsewhere; commit replaces
    // it only after both copies succeed.
    QSaveFile out(archivePath);
    if (!out.open(QIODevice::WriteOnly))
        throw CZipException(CZipException::FileError, archivePath, out.errorString());
    CopyRange(stub, out, bytesBefore, archivePath);
    CopyRange(plain, out, plain.size(), plainPath);
    if (!out.commit())
        throw CZipException(CZipException::FileError, archivePath, out.errorString());
}
