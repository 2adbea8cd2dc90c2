#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

class QIODevice;

// The end record and central file headers of an archive, as raw records:
// what the spanned volumes need rewritten (volume numbers and offsets) and
// libzip never shows. Integers are little-endian, sizes 32-bit (no zip64).
class CZipDirectoryIndex
{
public:
    struct EndRecord
    {
        quint16 thisVolume = 0;
        quint16 directoryVolume = 0;
        quint16 entriesOnVolume = 0;
        quint16 totalEntries = 0;
        quint32 directorySize = 0;
        quint32 directoryOffset = 0;
        QByteArray comment;
        qint64 position = 0;       // where the record starts in its file

        QByteArray Bytes() const;
    };

    struct Header                  // one central file header, whole
    {
        QByteArray bytes;
        quint16 Volume() const;
        quint32 LocalOffset() const;
        quint16 Flag() const;
        quint32 CompressedSize() const;
        void SetVolume(quint16 volume);
        void SetLocalOffset(quint32 offset);
    };

    static constexpr quint32 LocalSignature = 0x04034B50;
    static constexpr quint32 CentralSignature = 0x02014B50;
    static constexpr quint32 SpanSignature = 0x08074B50;
    static constexpr quint32 EndSignature = 0x06054B50;

    // Finds and reads the end record in the last 65557 bytes of the file
    // (the last signature wins); throws cause 18 when there is none and 10
    // when the record is cut short.
    static EndRecord ReadEndRecord(QIODevice& file, const QString& path);

    // The bytes in front of the archive, such as a self-extracting stub:
    // where the end record lies less where the directory says it ends.
    // Every offset the archive gives counts from there. Throws cause 10
    // when the directory would end past the record.
    static qint64 BytesBefore(const EndRecord& end, const QString& path);

    // Bits 1 and 2 of the flag for an entry deflated at `level`: 1 gives
    // 6, 2 gives 4, 8 and 9 give 2, any other level (the default) 0.
    static quint16 LevelBits(int level);

    // In the local and central headers of the entries written by this
    // program (central index -> level written at): "version needed" at
    // least 20, and the flag's level bits as LevelBits gives them for a
    // deflated entry, none for a stored one.
    static void StampWrittenEntries(const QString& path, const QHash<int, int>& levels);

    // Reads `count` central headers from a block; throws cause 10 on a
    // wrong signature or a header that runs past the block.
    static QList<Header> ParseHeaders(const QByteArray& block, int count, const QString& path);

    // The central headers of a plain archive whose first byte lies at
    // `bytesBefore`; none for an archive with the records of the 64-bit
    // extension, whose fields the checks below cannot read.
    static QList<Header> ReadHeaders(QIODevice& file, qint64 bytesBefore, const QString& path);

    // Checks an entry's local header against its central one, as reading
    // the entry needs: the signature, the same flag, method and name
    // length, a method of 0 or 8, and without a data descriptor the same
    // CRC and sizes. Throws cause 10 on any difference; returns where the
    // entry's data starts.
    static qint64 CheckLocalHeader(QIODevice& file, const Header& central, qint64 bytesBefore, const QString& path);

    // Checks the data descriptor after the data of an entry whose flag
    // says it has one (bit 3): with or without its signature, its CRC and
    // sizes must be the central header's (cause 10 otherwise).
    static void CheckDescriptor(QIODevice& file, const Header& central, qint64 dataStart, const QString& path);

    // Bytes of a local header (fixed part, name and extra field) found at
    // the start of `data`; throws cause 10 when it is not a local header.
    static qint64 LocalHeaderLength(const QByteArray& data, const QString& path);

    static quint16 U16(const QByteArray& b, int at);
    static quint32 U32(const QByteArray& b, int at);
    static void Put16(QByteArray& b, int at, quint16 v);
    static void Put32(QByteArray& b, int at, quint32 v);
};
