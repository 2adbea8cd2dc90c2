/*
 * Reads and patches the raw zip records that libzip does not expose: it finds the end record,
 * splits the central directory into headers, and checks an entry's local header and data
 * descriptor against its central header. Every number is little-endian, read and written with
 * U16/U32 and Put16/Put32 at the format's fixed offsets. StampWrittenEntries rewrites the
 * version-needed and flag fields in place, in central and local headers, after libzip has closed
 * the file. Archives using the 64-bit extension are left alone: their headers are not read and
 * their entries not stamped.
 */
#include "platform/zip/CZipDirectoryIndex.h"

#include "platform/zip/CZipException.h"

#include <QFile>
#include <QIODevice>

namespace {

// Fixed sizes of the end record, central header and local header, before their variable-length
// fields.
constexpr int EndRecordSize = 22;
constexpr int CentralHeaderSize = 46;
constexpr int LocalHeaderSize = 30;
// The end record lies within its own size plus the longest possible comment of the file's end.
constexpr qint64 LargestSearch = EndRecordSize + 65535;
constexpr qint64 SearchBlock = 32768;

} // namespace

// Little-endian 16-bit read at a byte offset; the caller must make sure two bytes are there.
quint16 CZipDirectoryIndex::U16(const QByteArray& b, int at)
{
    return quint16(quint8(b[at])) | quint16(quint8(b[at + 1])) << 8;
}

quint32 CZipDirectoryIndex::U32(const QByteArray& b, int at)
{
    return quint32(U16(b, at)) | quint32(U16(b, at + 2)) << 16;
}

void CZipDirectoryIndex::Put16(QByteArray& b, int at, quint16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

void CZipDirectoryIndex::Put32(QByteArray& b, int at, quint32 v)
{
    Put16(b, at, quint16(v & 0xFFFF));
    Put16(b, at + 2, quint16(v >> 16));
}

// Offsets within a central header as the zip format lays it out: disk number at 34, local header
// offset at 42, flag at 8, compressed size at 20.
quint16 CZipDirectoryIndex::Header::Volume() const { return U16(bytes, 34); }
quint32 CZipDirectoryIndex::Header::LocalOffset() const { return U32(bytes, 42); }
quint16 CZipDirectoryIndex::Header::Flag() const { return U16(bytes, 8); }
quint32 CZipDirectoryIndex::Header::CompressedSize() const { return U32(bytes, 20); }
void CZipDirectoryIndex::Header::SetVolume(quint16 volume) { Put16(bytes, 34, volume); }
void CZipDirectoryIndex::Header::SetLocalOffset(quint32 offset) { Put32(bytes, 42, offset); }

// Builds the 22 fixed bytes followed by the comment.
QByteArray CZipDirectoryIndex::EndRecord::Bytes() const
{
    QByteArray b(EndRecordSize, '\0');
    Put32(b, 0, EndSignature);
    Put16(b, 4, thisVolume);
    Put16(b, 6, directoryVolume);
    Put16(b, 8, entriesOnVolume);
    Put16(b, 10, totalEntries);
    Put32(b, 12, directorySize);
    Put32(b, 16, directoryOffset);
    Put16(b, 20, quint16(comment.size()));
    return b + comment;
}

// Searches backwards for the last end-record signature within reach of the file's end, then reads
// the record and its comment. Throws Damaged when either runs past the end or when entry count and
// directory size disagree about being empty, and NoEndRecord when no signature is found.
CZipDirectoryIndex::EndRecord CZipDirectoryIndex::ReadEndRecord(QIODevice& file, const QString& path)
{
    const qint64 length = file.size();
    // Example: a 100000-byte file is searched down to offset 34443; a file shorter than 65557
    // bytes is searched whole.
    const qint64 lowest = length - qMin(length, LargestSearch);
    // Blocks from the end backwards, each overlapping the one after it by
    // three bytes, so a signature cut by a block's edge is still seen.
    qint64 blockEnd = length;
    while (blockEnd > lowest) {
        // Example: with length 100000 the blocks run 67232 to 100000, 34467 to 67235 and 34443 to
        // 34470.
        const qint64 blockStart = qMax(lowest, blockEnd - SearchBlock);
        file.seek(blockStart);
        const QByteArray block = file.read(blockEnd - blockStart);
        for (int i = int(block.size()) - 4; i >= 0; --i) {
            // Checking one byte first skips most positions before the full 32-bit compare.
            if (block[i] != 'P' || U32(block, i) != EndSignature)
                continue;
            const qint64 at = blockStart + i;
            file.seek(at);
            const QByteArray fixed = file.read(EndRecordSize);
            if (fixed.size() < EndRecordSize)
                throw CZipException(CZipException::Damaged, path);
            EndRecord record;
            record.position = at;
            record.thisVolume = U16(fixed, 4);
            record.directoryVolume = U16(fixed, 6);
            record.entriesOnVolume = U16(fixed, 8);
            record.totalEntries = U16(fixed, 10);
            record.directorySize = U32(fixed, 12);
            record.directoryOffset = U32(fixed, 16);
            const int commentLength = U16(fixed, 20);
            record.comment = file.read(commentLength);
            if (record.comment.size() < commentLength)
                throw CZipException(CZipException::Damaged, path);
            // Accepted only if entries and directory are both empty or both not.
            if ((record.totalEntries == 0) != (record.directorySize == 0))
                throw CZipException(CZipException::Damaged, path);
            return record;
        }
        if (blockStart == lowest)
            break;
        // With three bytes of overlap, a four-byte signature across the edge lies wholly within
        // the next block.
        blockEnd = blockStart + 3;
    }
    throw CZipException(CZipException::NoEndRecord, path);
}

// Splits raw directory bytes into count headers, each the fixed part plus the name, extra and
// comment lengths found at 28, 30 and 32; throws Damaged on a wrong signature or a header running
// past the block.
QList<CZipDirectoryIndex::Header> CZipDirectoryIndex::ParseHeaders(const QByteArray& block, int count,
                                                                   const QString& path)
{
    QList<Header> headers;
    int at = 0;
    for (int i = 0; i < count; ++i) {
        if (at + CentralHeaderSize > block.size() || U32(block, at) != CentralSignature)
            throw CZipException(CZipException::Damaged, path);
        const int length = CentralHeaderSize + U16(block, at + 28) + U16(block, at + 30) + U16(block, at + 32);
        if (at + length > block.size())
            throw CZipException(CZipException::Damaged, path);
        headers.append(Header{block.mid(at, length)});
        at += length;
    }
    return headers;
}

// Gives the local header's full length, the fixed 30 bytes plus the name and extra lengths at 26
// and 28; throws if the bytes are too few or lack the signature.
qint64 CZipDirectoryIndex::LocalHeaderLength(const QByteArray& data, const QString& path)
{
    if (data.size() < LocalHeaderSize || U32(data, 0) != LocalSignature)
        throw CZipException(CZipException::Damaged, path);
    return LocalHeaderSize + U16(data, 26) + U16(data, 28);
}

// Bytes before the archive are the end record's position less the directory's size and claimed
// offset. Example: end record at 500 and a directory of 100 bytes at offset 400 give 0, no stub.
qint64 CZipDirectoryIndex::BytesBefore(const EndRecord& end, const QString& path)
{
    const qint64 before = end.position - qint64(end.directorySize) - qint64(end.directoryOffset);
    if (before < 0)
        throw CZipException(CZipException::Damaged, path);
    return before;
}

// Maps a deflate level to bits 1 and 2 of the general-purpose flag: level 1 sets both, 2 the
// upper, 8 and 9 the lower, and any other level, -1 for the default included, neither.
quint16 CZipDirectoryIndex::LevelBits(int level)
{
    switch (level) {
    case 1: return 6;
    case 2: return 4;
    case 8:
    case 9: return 2;
    default: return 0;
    }
}

// Rewrites version-needed and the two level bits of each entry named in levels, in its central and
// its local header, leaving every other byte as libzip wrote it.
void CZipDirectoryIndex::StampWrittenEntries(const QString& path, const QHash<int, int>& levels)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        throw CZipException(CZipException::FileError, path, file.errorString());
    const EndRecord end = ReadEndRecord(file, path);
    // Records of the 64-bit extension: their entries keep what was written.
    if (end.totalEntries == 0xFFFF || end.directorySize == 0xFFFFFFFF || end.directoryOffset == 0xFFFFFFFF)
        return;
    const qint64 before = BytesBefore(end, path);
    file.seek(before + end.directoryOffset);
    QByteArray directory = file.read(end.directorySize);
    const QList<Header> headers = ParseHeaders(directory, end.totalEntries, path);
    int at = 0;
    for (int i = 0; i < int(headers.size()); ++i) {
        const Header& header = headers[i];
        const int central = at;
        at += int(header.bytes.size());
        // Entries not written since opening, or whose offset lies in the 64-bit extension, are
        // left as they are.
        if (!levels.contains(i) || header.LocalOffset() == 0xFFFFFFFF)
            continue;
        // Level bits apply only to deflated entries (method 8); any other method gets them
        // cleared.
        const quint16 bits = U16(header.bytes, 10) == 8 ? LevelBits(levels.value(i)) : 0;
        // Version needed is raised to at least 20, never lowered.
        const quint16 needed = qMax<quint16>(20, U16(header.bytes, 6));
        Put16(directory, central + 6, needed);
        // Clears bits 1 and 2 before setting the level's bits, keeping every other flag.
        Put16(directory, central + 8, quint16((U16(header.bytes, 8) & ~6) | bits));
        const qint64 local = before + header.LocalOffset();
        file.seek(local);
        QByteArray fixed = file.read(LocalHeaderSize);
        // Called only to throw if no local header is found there.
        LocalHeaderLength(fixed, path);
        Put16(fixed, 4, needed);
        Put16(fixed, 6, quint16((U16(fixed, 6) & ~6) | bits));
        // Only the four bytes of version and flag are written back, so the rest of the local
        // header stays as it was.
        if (!file.seek(local + 4) || file.write(fixed.mid(4, 4)) != 4)
            throw CZipException(CZipException::FileError, path, file.errorString());
    }
    // The whole patched directory goes back in one write, after every local header is done.
    if (!file.seek(before + end.directoryOffset) || file.write(directory) != directory.size())
        throw CZipException(CZipException::FileError, path, file.errorString());
}

// Returns the central headers, or an empty list when the end record or any header uses the 64-bit
// extension, which switches the later local and descriptor checks off.
QList<CZipDirectoryIndex::Header> CZipDirectoryIndex::ReadHeaders(QIODevice& file, qint64 bytesBefore,
                                                                  const QString& path)
{
    const EndRecord end = ReadEndRecord(file, path);
    if (end.totalEntries == 0xFFFF || end.directorySize == 0xFFFFFFFF || end.directoryOffset == 0xFFFFFFFF)
        return {};
    file.seek(bytesBefore + end.directoryOffset);
    QList<Header> headers = ParseHeaders(file.read(end.directorySize), end.totalEntries, path);
    for (const Header& header : headers) {
        if (header.LocalOffset() == 0xFFFFFFFF || header.CompressedSize() == 0xFFFFFFFF
            || U32(header.bytes, 24) == 0xFFFFFFFF)
            return {};
    }
    return headers;
}

// Checks the entry's local header against its central one and returns where its data starts. Flag,
// method and name length must match and the method be stored or deflate; CRC and sizes are
// compared only when no descriptor carries them.
qint64 CZipDirectoryIndex::CheckLocalHeader(QIODevice& file, const Header& central, qint64 bytesBefore,
                                            const QString& path)
{
    const qint64 at = bytesBefore + central.LocalOffset();
    file.seek(at);
    const QByteArray local = file.read(LocalHeaderSize);
    const qint64 length = LocalHeaderLength(local, path);
    const quint16 method = U16(local, 8);
    bool same = U16(local, 6) == central.Flag() && method == U16(central.bytes, 10) && (method == 0 || method == 8)
                && U16(local, 26) == U16(central.bytes, 28);
    if (!(central.Flag() & 8)) {
        same = same && U32(local, 14) == U32(central.bytes, 16) && U32(local, 18) == central.CompressedSize()
               && U32(local, 22) == U32(central.bytes, 24);
    }
    if (!same)
        throw CZipException(CZipException::Damaged, path);
    return at + length;
}

// Reads the descriptor right after the compressed data; a leading SpanSignature is optional and
// skipped, then CRC, compressed and uncompressed size must equal the central header's.
void CZipDirectoryIndex::CheckDescriptor(QIODevice& file, const Header& central, qint64 dataStart,
                                         const QString& path)
{
    file.seek(dataStart + central.CompressedSize());
    QByteArray descriptor = file.read(16);
    if (descriptor.size() >= 4 && U32(descriptor, 0) == SpanSignature)
        descriptor.remove(0, 4);
    if (descriptor.size() < 12 || U32(descriptor, 0) != U32(central.bytes, 16)
        || U32(descriptor, 4) != central.CompressedSize() || U32(descriptor, 8) != U32(central.bytes, 24))
        throw CZipException(CZipException::Damaged, path);
}
