/*
 * Wraps libzip to read and write one archive, adding what libzip lacks: archives behind a stub,
 * spanned volumes, and checks of local headers and data descriptors against the central directory.
 * Opening picks the file libzip works on. That is the archive itself, a joined copy of spanned
 * volumes, or a copy without its stub; the central headers are then read into m_central. New
 * entries are streamed to files in a temporary folder and handed to libzip when closed. libzip
 * writes everything at zip_close, after which CloseContainer stamps the flags of written entries
 * and then splits the result or puts the stub back. Reading goes OpenEntryForReading,
 * ReadEntryData until done, then CloseEntryAfterReading, with at most one entry open, reading or
 * writing, at a time.
 */
#include "platform/zip/CZipContainer.h"

#include "platform/zip/CZipDiskStore.h"
#include "platform/zip/CZipEntryName.h"
#include "platform/zip/CZipException.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <zip.h>

#include <algorithm>

namespace {

// Low byte of the external attributes for a folder, set beside the Unix mode that sits in the
// upper 16 bits.
constexpr quint32 DirectoryAttribute = 0x10;
// The Unix mode sits in the upper half of the 32-bit external attributes: shifted in by
// OpenNewEntry and taken back out by CloseEntryAfterReading.
constexpr int UnixShift = 16;
constexpr int DefaultLevel = 6;

// Maps Unix mode bits to Qt permissions for an extracted file. Owner read and write are always
// set; of the rest only group and other read and the three execute bits are carried over. Example:
// mode 0755 gives owner read, write and execute plus group and other read and execute.
QFileDevice::Permissions PermissionsOf(quint32 mode)
{
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                 | QFileDevice::WriteUser;
    if (mode & 0040) p |= QFileDevice::ReadGroup;
    if (mode & 0004) p |= QFileDevice::ReadOther;
    if (mode & 0100) p |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (mode & 0010) p |= QFileDevice::ExeGroup;
    if (mode & 0001) p |= QFileDevice::ExeOther;
    return p;
}

// Builds a Unix mode from a file's Qt permissions, with the Unix directory or regular-file type
// bits on top. Example: a file readable by all and writable only by its owner gives 0100644.
quint32 ModeOf(const QFileInfo& info)
{
    quint32 mode = info.isDir() ? 040000 : 0100000;
    const auto p = info.permissions();
    if (p & QFileDevice::ReadOwner) mode |= 0400;
    if (p & QFileDevice::WriteOwner) mode |= 0200;
    if (p & QFileDevice::ExeOwner) mode |= 0100;
    if (p & QFileDevice::ReadGroup) mode |= 0040;
    if (p & QFileDevice::WriteGroup) mode |= 0020;
    if (p & QFileDevice::ExeGroup) mode |= 0010;
    if (p & QFileDevice::ReadOther) mode |= 0004;
    if (p & QFileDevice::WriteOther) mode |= 0002;
    if (p & QFileDevice::ExeOther) mode |= 0001;
    return mode;
}

} // namespace

CZipContainer::CZipContainer() = default;

// An archive still open is discarded, not written: Release drops libzip's pending changes and the
// temporary files.
CZipContainer::~CZipContainer()
{
    Release();
}

// Turns a libzip error code into a CZipException carrying the archive path, a cause mapped from
// the code and libzip's own message text.
void CZipContainer::ThrowLibzip(int libzipError) const
{
    zip_error_t error;
    zip_error_init_with_code(&error, libzipError);
    const QString detail = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    throw CZipException(CZipException::CauseOfLibzip(libzipError), m_path, detail);
}

// The traditional zip cipher checks a password against one byte only, so
// about one wrong password in 256 gets past the check and shows only as
// data that fails its CRC, does not inflate or ends early: for an encrypted entry that
// is a wrong password, not a damaged archive.
void CZipContainer::ThrowReadError() const
{
    const int code = zip_error_code_zip(zip_file_get_error(m_reading));
    // Only these three codes count as garbled data; any other read error is reported as libzip
    // gives it.
    const bool garbled = code == ZIP_ER_CRC || code == ZIP_ER_ZLIB || code == ZIP_ER_COMPRESSED_DATA;
    if (garbled && ReadingEncrypted())
        ThrowLibzip(ZIP_ER_WRONGPASSWD);
    ThrowLibzip(code);
}

// Asks libzip whether the entry now being read is encrypted; a failed stat counts as not
// encrypted.
bool CZipContainer::ReadingEncrypted() const
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    return zip_stat_index(m_zip, zip_uint64_t(m_readingIndex), 0, &stat) == 0
           && (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
}

void CZipContainer::ThrowArchiveError() const
{
    ThrowLibzip(zip_error_code_zip(zip_get_error(m_zip)));
}

int CZipContainer::GetSpanMode() const
{
    if (!IsOpen())
        return 0;
    // Checked before m_mode: a spanned archive is read through a joined copy, so the mode alone
    // would not show it.
    if (m_spannedRead)
        return -1;
    return m_mode == CreateSpanned ? 1 : 0;
}

// Does nothing if an archive is already open. All per-archive state, the password included, is
// reset first, since PlainArchiveOf below sets m_bytesBefore, m_plainCopy and m_spannedRead while
// choosing the file to open.
void CZipContainer::OpenContainer(const QString& path, int mode, qint64 volumeSize)
{
    if (IsOpen())
        return;
    m_password.clear();
    m_path = path;
    m_mode = mode;
    m_volumeSize = volumeSize;
    m_spannedRead = false;
    m_bytesBefore = 0;
    m_written.clear();
    QString openPath = path;
    int flags = 0;
    switch (mode) {
    case OpenExisting:
    case OpenReadOnly:
        // Consistency checks make libzip reject an archive whose directory and records disagree;
        // read-only keeps libzip from writing anything back at close.
        flags = ZIP_CHECKCONS | (mode == OpenReadOnly ? ZIP_RDONLY : 0);
        openPath = PlainArchiveOf(path, &flags);
        break;
    case Create:
        flags = ZIP_CREATE | ZIP_TRUNCATE;
        break;
    case CreateSpanned:
        // Removable disks need a volume-change dialogue that nothing offers.
        if (volumeSize <= 0)
            throw CZipException(CZipException::NoVolumeCallback, path);
        // libzip writes the whole archive to this temporary file; CloseContainer cuts it into
        // volumes of volumeSize bytes.
        openPath = NewPlainCopy(path);
        flags = ZIP_CREATE | ZIP_TRUNCATE;
        break;
    default:
        throw CZipException(CZipException::Generic, path);
    }
    int error = 0;
    // Only a read-only archive with a stub gets here, since with any other mode a stub makes
    // PlainArchiveOf return a copy without it. The source starts at the stub's end so the
    // directory's offsets match.
    if (m_bytesBefore > 0 && !m_plainCopy) {
        // Read in place: libzip sees the file from the archive's first byte.
        zip_error_t sourceError;
        zip_error_init(&sourceError);
        zip_source_t* source = zip_source_file_create(QFile::encodeName(openPath).constData(),
                                                      zip_uint64_t(m_bytesBefore), 0, &sourceError);
        if (source) {
            m_zip = zip_open_from_source(source, flags, &sourceError);
            // On success the archive owns the source; on failure it is still the caller's to free.
            if (!m_zip)
                zip_source_free(source);
        }
        error = zip_error_code_zip(&sourceError);
        zip_error_fini(&sourceError);
    } else {
        m_zip = zip_open(QFile::encodeName(openPath).constData(), flags, &error);
    }
    if (!m_zip) {
        m_plainCopy.reset();
        // The end record was found above, so "not an archive" here means a
        // damaged one.
        ThrowLibzip(error == ZIP_ER_NOZIP && mode != Create && mode != CreateSpanned ? ZIP_ER_INCONS : error);
    }
    // Numbers the data files of streamed entries in m_pending, starting afresh for each archive.
    m_newCount = 0;
    if (mode == OpenExisting || mode == OpenReadOnly) {
        try {
            // Central headers are read for the checks made at read time; on any failure the
            // half-opened archive is released, so the object stays closed.
            ReadCentralHeaders(openPath);
        } catch (...) {
            Release();
            throw;
        }
    }
}

void CZipContainer::ReadCentralHeaders(const QString& openPath)
{
    // Headers come from the file libzip itself reads, so local offsets point into the same bytes.
    // A copy has no stub, so only the original path keeps the stub's length as base offset.
    m_readPath = openPath;
    m_readBefore = openPath == m_path ? m_bytesBefore : 0;
    QFile file(openPath);
    if (!file.open(QIODevice::ReadOnly))
        throw CZipException(CZipException::FileError, m_path, file.errorString());
    m_central = CZipDirectoryIndex::ReadHeaders(file, m_readBefore, m_path);
}

// libzip reads neither the flag of a local header nor a data descriptor:
// both must agree with the central directory, as any other reader expects.
void CZipContainer::CheckDescriptor()
{
    // Bit 3 of the flag marks an entry whose CRC and sizes follow its data in a descriptor. With
    // no local header checked at opening (m_dataStart -1) there is no data start to look from.
    if (m_dataStart < 0 || !(m_central[m_readingIndex].Flag() & 8))
        return;
    QFile file(m_readPath);
    if (!file.open(QIODevice::ReadOnly))
        throw CZipException(CZipException::FileError, m_path, file.errorString());
    CZipDirectoryIndex::CheckDescriptor(file, m_central[m_readingIndex], m_dataStart, m_path);
}

// The temporary file is opened only to create it under a unique name, then closed so libzip or the
// disk store can write that path; it is removed when m_plainCopy is reset.
QString CZipContainer::NewPlainCopy(const QString& path)
{
    // Beside the archive, so the finished file is renamed on one disk.
    m_plainCopy = std::make_unique<QTemporaryFile>(QFileInfo(path).absolutePath() + QStringLiteral("/zipXXXXXX.part"));
    if (!m_plainCopy->open())
        throw CZipException(CZipException::FileError, path);
    m_plainCopy->close();
    return m_plainCopy->fileName();
}

// Chooses the file libzip opens, after finding the end record; throws if the path is not a
// readable regular file. It may narrow *flags, set m_spannedRead and m_bytesBefore, and create
// m_plainCopy.
QString CZipContainer::PlainArchiveOf(const QString& path, int* flags)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw CZipException(CZipException::FileError, path);
    const CZipDirectoryIndex::EndRecord end = CZipDirectoryIndex::ReadEndRecord(file, path);
    file.close();
    // A nonzero volume number in the end record means the archive is split across volumes.
    if (end.thisVolume != 0) {
        // libzip knows no volumes: read the spanned archive as the plain
        // one it amounts to.
        m_plainCopy = std::make_unique<QTemporaryFile>();
        if (!m_plainCopy->open())
            throw CZipException(CZipException::FileError, m_plainCopy->fileName());
        CZipDiskStore::JoinVolumes(path, m_plainCopy->fileName());
        m_plainCopy->close();
        *flags = ZIP_CHECKCONS | ZIP_RDONLY;
        m_spannedRead = true;
        return m_plainCopy->fileName();
    }
    // Example: the end record at 1100 with a directory of 80 bytes at offset 20 gives 1000 bytes
    // of stub.
    m_bytesBefore = CZipDirectoryIndex::BytesBefore(end, path);
    // With no stub libzip reads the file itself; a read-only archive keeps its stub and is read in
    // place through the offset source in OpenContainer.
    if (m_bytesBefore == 0 || m_mode == OpenReadOnly)
        return path;
    // Entries added behind a stub: libzip rewrites only a whole file, so
    // the archive is changed apart and put back behind the stub.
    const QString plain = NewPlainCopy(path);
    CZipDiskStore::CopyWithoutStub(path, m_bytesBefore, plain);
    return plain;
}

// With afterException the archive is discarded unwritten. Otherwise open entries are closed first,
// a streamed one being added to the archive, before zip_close writes everything.
void CZipContainer::CloseContainer(bool afterException)
{
    if (!IsOpen())
        return;
    if (afterException) {
        Release();
        return;
    }
    if (m_state == EntryState::Reading)
        CloseEntryAfterReading();
    if (m_state == EntryState::Writing)
        CloseNewEntry();
    // The code is taken before Release, which frees m_zip and its error with it.
    if (zip_close(m_zip) != 0) {
        const int code = zip_error_code_zip(zip_get_error(m_zip));
        Release();
        ThrowLibzip(code);
    }
    // zip_close has already freed the archive, so Release must not discard it again.
    m_zip = nullptr;
    try {
        // Later steps work on the file libzip wrote: the temporary copy if there is one, else the
        // archive itself.
        const QString written = m_plainCopy ? m_plainCopy->fileName() : m_path;
        if (!m_written.isEmpty())
            CZipDirectoryIndex::StampWrittenEntries(written, m_written);
        if (m_mode == CreateSpanned)
            CZipDiskStore::SplitArchive(written, m_path, m_volumeSize);
        else if (m_bytesBefore > 0 && !m_written.isEmpty())
            CZipDiskStore::PutBackStub(written, m_path, m_bytesBefore);
    } catch (...) {
        Release();
        throw;
    }
    Release();
}

// Frees everything an open archive holds without writing it: zip_discard drops changes, and
// resetting m_plainCopy and m_pending deletes the temporary files. Each step checks or resets, so
// a second call finds nothing to free.
void CZipContainer::Release()
{
    if (m_reading) {
        zip_fclose(m_reading);
        m_reading = nullptr;
    }
    if (m_zip) {
        zip_discard(m_zip);
        m_zip = nullptr;
    }
    m_newData.close();
    m_state = EntryState::None;
    m_pending.reset();
    m_plainCopy.reset();
    m_sortedNames.clear();
    m_sortedIndexes.clear();
    m_written.clear();
    m_central.clear();
    m_dataStart = -1;
}

int CZipContainer::CountEntries() const
{
    return IsOpen() ? int(zip_get_num_entries(m_zip, 0)) : 0;
}

QString CZipContainer::EntryName(int index) const
{
    // Strict: a name without the UTF-8 flag is CP437, as the format says,
    // and libzip gives it back converted to UTF-8.
    const char* name = zip_get_name(m_zip, zip_uint64_t(index), ZIP_FL_ENC_STRICT);
    return name ? QString::fromUtf8(name) : QString();
}

// Fills info from libzip's stat and the headers read at opening; false for a closed archive, an
// index out of range or a failed stat.
bool CZipContainer::GetEntryInfo(CZipEntryInfo& info, int index) const
{
    if (!IsOpen() || index < 0 || index >= CountEntries())
        return false;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zip, zip_uint64_t(index), ZIP_FL_ENC_STRICT, &stat) != 0)
        return false;
    info = CZipEntryInfo();
    info.name = EntryName(index);
    info.method = quint16(stat.comp_method);
    info.crc32 = stat.crc;
    info.compressedSize = stat.comp_size;
    info.uncompressedSize = stat.size;
    info.time = QDateTime::fromSecsSinceEpoch(stat.mtime);
    if (stat.encryption_method != ZIP_EM_NONE)
        info.flag |= 1;
    // libzip shows neither the versions nor the flag: the header read at
    // opening holds them, unless the entry was replaced since.
    if (index < m_central.size() && !m_written.contains(index)) {
        const QByteArray& header = m_central[index].bytes;
        info.versionMadeBy = CZipDirectoryIndex::U16(header, 4);
        info.versionNeeded = CZipDirectoryIndex::U16(header, 6);
        info.flag = CZipDirectoryIndex::U16(header, 8);
    }
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // External attributes keep their default when libzip reports none for the entry.
    if (zip_file_get_external_attributes(m_zip, zip_uint64_t(index), 0, &system, &attributes) == 0)
        info.externalAttributes = attributes;
    zip_uint32_t length = 0;
    const char* comment = zip_file_get_comment(m_zip, zip_uint64_t(index), &length, ZIP_FL_ENC_STRICT);
    if (comment)
        info.comment = QString::fromUtf8(comment, int(length));
    return true;
}

// Switching either way drops the cached sorted names, which the next sorted FindEntry rebuilds.
void CZipContainer::SetSortedLookup(bool on)
{
    m_sorted = on;
    m_sortedNames.clear();
    m_sortedIndexes.clear();
}

int CZipContainer::FindEntry(const QString& name, bool caseSensitive) const
{
    if (!IsOpen())
        return -1;
    const int count = CountEntries();
    // Sorted lookup is only case-sensitive: a case-insensitive search always scans every name in
    // order.
    if (m_sorted && caseSensitive) {
        // The cache is filled lazily from a const method, hence the cast.
        auto* self = const_cast<CZipContainer*>(this);
        // The cache counts as stale when its size differs from the entry count;
        // AddNewEntryToArchive clears it too, so a replaced entry that keeps the count is caught.
        if (m_sortedNames.size() != count) {
            QList<std::pair<QString, int>> pairs;
            for (int i = 0; i < count; ++i)
                pairs.append({EntryName(i), i});
            // Pairs sort by name, then index, so among equal names lower_bound lands on the lowest
            // index.
            std::sort(pairs.begin(), pairs.end());
            self->m_sortedNames.clear();
            self->m_sortedIndexes.clear();
            for (const auto& [n, i] : pairs) {
                self->m_sortedNames.append(n);
                self->m_sortedIndexes.append(i);
            }
        }
        // Binary search over the sorted names; the parallel index list maps the hit back to its
        // entry index.
        const auto it = std::lower_bound(m_sortedNames.begin(), m_sortedNames.end(), name);
        if (it != m_sortedNames.end() && *it == name)
            return m_sortedIndexes[int(it - m_sortedNames.begin())];
        return -1;
    }
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int i = 0; i < count; ++i) {
        if (EntryName(i).compare(name, cs) == 0)
            return i;
    }
    return -1;
}

// Starts streaming a new entry; false when closed, busy, read-only, reading a spanned archive or
// at MaxEntries. Data goes to a fresh file in a temporary folder until CloseNewEntry hands it to
// libzip.
bool CZipContainer::OpenNewEntry(const CZipEntryInfo& header, int level, const QString& sourcePath)
{
    if (!IsOpen() || m_state != EntryState::None || m_spannedRead || m_mode == OpenReadOnly
        || CountEntries() >= MaxEntries)
        return false;
    m_newHeader = header;
    m_newLevel = level;
    if (m_newHeader.name.isEmpty())
        m_newHeader.name = QStringLiteral("file%1").arg(CountEntries());
    m_newHeader.name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Name and comment lengths are 16-bit fields in the headers, so 65536 bytes or more cannot be
    // stored.
    if (m_newHeader.name.toUtf8().size() >= 65536 || m_newHeader.comment.toUtf8().size() >= 65536)
        throw CZipException(CZipException::TooLongField, m_path, m_newHeader.name.left(64));
    // With a source path, its time, mode and being a folder override the header given.
    if (!sourcePath.isEmpty()) {
        const QFileInfo info(sourcePath);
        m_newHeader.time = info.lastModified();
        // Example: a regular file with mode 0100644 gives 0x81A40020, the mode in the upper half
        // and the low byte chosen by type.
        m_newHeader.externalAttributes = ModeOf(info) << UnixShift | (info.isDir() ? DirectoryAttribute : 32);
        if (info.isDir() && !m_newHeader.name.endsWith(QLatin1Char('/')))
            m_newHeader.name += QLatin1Char('/');
    }
    if (!m_newHeader.time.isValid())
        m_newHeader.time = QDateTime::currentDateTime();
    // One temporary folder holds the data of all new entries until Release, because libzip reads
    // the files only when the archive is written.
    if (!m_pending)
        m_pending = std::make_unique<QTemporaryDir>();
    // m_newCount gives each entry its own file, so earlier ones stay intact until zip_close reads
    // them.
    m_newData.setFileName(m_pending->filePath(QStringLiteral("entry%1").arg(m_newCount++)));
    if (!m_newData.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw CZipException(CZipException::FileError, m_newData.fileName(), m_newData.errorString());
    m_state = EntryState::Writing;
    return true;
}

// Only works between OpenNewEntry and CloseNewEntry; a short write throws.
bool CZipContainer::WriteNewEntryData(const char* buffer, qint64 size)
{
    if (m_state != EntryState::Writing)
        return false;
    if (m_newData.write(buffer, size) != size)
        throw CZipException(CZipException::FileError, m_newData.fileName(), m_newData.errorString());
    return true;
}

// The state goes back to None before the add, so an exception thrown by it still leaves no entry
// open.
void CZipContainer::CloseNewEntry()
{
    if (m_state != EntryState::Writing)
        return;
    m_newData.close();
    m_state = EntryState::None;
    AddNewEntryToArchive();
}

// Hands the streamed file, or a folder entry, to libzip under the new name, replacing an entry of
// the same name, then sets level, encryption, time, attributes and comment.
void CZipContainer::AddNewEntryToArchive()
{
    const QByteArray name = m_newHeader.name.toUtf8();
    // A header that asks for no compression is stored whatever the level;
    // the default level is zlib's own (6), not libzip's (9).
    const int level = m_newHeader.IsFolder() || m_newLevel == 0 || m_newHeader.method == 0
                          ? 0
                          : (m_newLevel < 0 ? DefaultLevel : qBound(1, m_newLevel, 9));
    // Example for the level above: -1 gives 6, 12 gives 9, and 0, a folder or method 0 gives
    // stored.
    zip_int64_t index = -1;
    if (m_newHeader.IsFolder()) {
        index = zip_dir_add(m_zip, name.constData(), ZIP_FL_ENC_UTF_8);
    } else {
        // Length -1 takes the file to its end; libzip reads it only when the archive is written.
        zip_source_t* source = zip_source_file(m_zip, QFile::encodeName(m_newData.fileName()).constData(), 0, -1);
        if (!source)
            ThrowArchiveError();
        index = zip_file_add(m_zip, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // zip_file_add failed, so the source is still ours to free.
            zip_source_free(source);
            ThrowArchiveError();
        }
        zip_set_file_compression(m_zip, zip_uint64_t(index), level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 zip_uint32_t(level));
        // Encryption applies only when a password is set, and never to folder entries.
        if (!m_password.isEmpty()
            && zip_file_set_encryption(m_zip, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, m_password.constData()) != 0)
            ThrowArchiveError();
    }
    if (index < 0)
        ThrowArchiveError();
    const auto at = zip_uint64_t(index);
    // The flag's level bits go by the level asked for: the default is none.
    m_written.insert(int(index), m_newLevel < 0 ? -1 : level);
    zip_file_set_mtime(m_zip, at, time_t(m_newHeader.time.toSecsSinceEpoch()), 0);
    // Marks the attributes as Unix so readers take their upper half as a mode.
    zip_file_set_external_attributes(m_zip, at, 0, ZIP_OPSYS_UNIX, m_newHeader.externalAttributes);
    if (!m_newHeader.comment.isEmpty()) {
        const QByteArray comment = m_newHeader.comment.toUtf8();
        zip_file_set_comment(m_zip, at, comment.constData(), zip_uint16_t(comment.size()), ZIP_FL_ENC_UTF_8);
    }
    // A new or replaced name makes the sorted cache stale.
    m_sortedNames.clear();
}

// Adds one file or folder under a name derived from its path; false for a bad buffer size, an
// empty name, or an entry that cannot be opened.
bool CZipContainer::AddFileEntry(const QString& filePath, int level, bool fullPath,
                                 const ZipProgressCallback& progress, int bufferSize)
{
    if (bufferSize <= 0)
        return false;
    CZipEntryInfo header;
    header.name = CZipEntryName::ForFile(filePath, fullPath);
    if (header.name.isEmpty() || !OpenNewEntry(header, level, filePath))
        return false;
    if (!QFileInfo(filePath).isDir()) {
        QFile file(filePath);
        if (!file.open(QIODevice::ReadOnly))
            return false; // the entry stays open, so nothing else is added
        const qint64 total = file.size();
        qint64 done = 0;
        QByteArray chunk;
        // read gives an empty array at the end or on error, which ends the loop either way.
        while (!(chunk = file.read(bufferSize)).isEmpty()) {
            WriteNewEntryData(chunk.constData(), chunk.size());
            done += chunk.size();
            // A false from progress stops reading; the entry is still closed and added with the
            // data read so far.
            if (progress && !progress(total, done))
                break;
        }
    }
    CloseNewEntry();
    return true;
}

// Opens one entry for reading, with the password if it is encrypted; false when closed, busy, out
// of range, creating a spanned archive or missing a needed password. The local header is checked
// against the central one first and the data start noted for the descriptor check.
bool CZipContainer::OpenEntryForReading(int index)
{
    if (!IsOpen() || m_state != EntryState::None || index < 0 || index >= CountEntries()
        || m_mode == CreateSpanned)
        return false;
    CZipEntryInfo info;
    GetEntryInfo(info, index);
    if (info.IsEncrypted() && m_password.isEmpty())
        return false;
    m_dataStart = -1;
    // Entries past the headers read at opening, or all of them when the 64-bit extension left
    // m_central empty, skip the local check.
    if (index < m_central.size()) {
        QFile file(m_readPath);
        if (!file.open(QIODevice::ReadOnly))
            throw CZipException(CZipException::FileError, m_path, file.errorString());
        m_dataStart = CZipDirectoryIndex::CheckLocalHeader(file, m_central[index], m_readBefore, m_path);
    }
    m_reading = zip_fopen_index_encrypted(m_zip, zip_uint64_t(index), 0,
                                          info.IsEncrypted() ? m_password.constData() : nullptr);
    if (!m_reading)
        ThrowArchiveError();
    // m_toRead counts down to zero as data is read; ReadEntryData never asks libzip for more than
    // it.
    m_toRead = qint64(info.uncompressedSize);
    m_readingInfo = info;
    m_readingIndex = index;
    m_state = EntryState::Reading;
    return true;
}

// Returns the bytes read, at most size; 0 when no entry is open for reading.
qint64 CZipContainer::ReadEntryData(char* buffer, qint64 size)
{
    if (m_state != EntryState::Reading)
        return 0;
    const qint64 wanted = qMin(size, m_toRead);
    const zip_int64_t got = zip_fread(m_reading, buffer, zip_uint64_t(wanted));
    if (got < 0)
        ThrowReadError();
    m_toRead -= got;
    // Garbled data can also inflate to a stream that ends early.
    if (got < wanted && ReadingEncrypted())
        ThrowLibzip(ZIP_ER_WRONGPASSWD);
    if (m_toRead == 0) {
        // libzip checks the CRC when its stream reaches the end, which a
        // read of exactly the entry's length does not: one more read does.
        // Data beyond the size the headers give means they lie.
        char past = 0;
        const zip_int64_t more = zip_fread(m_reading, &past, 1);
        if (more < 0)
            ThrowReadError();
        if (more > 0)
            throw CZipException(CZipException::Damaged, m_path, EntryName(m_readingIndex));
        // Last, the descriptor after the data must match the central header.
        CheckDescriptor();
    }
    return got;
}

// Ends reading; afterException skips the check for unread data. With a target path and all data
// read, the file gets the entry's time and, if the entry carries a Unix mode, its permissions.
int CZipContainer::CloseEntryAfterReading(const QString& targetPath, bool afterException)
{
    if (m_state != EntryState::Reading)
        return 0;
    int result = 1;
    if (!afterException && m_toRead > 0)
        result = -1;
    zip_fclose(m_reading);
    m_reading = nullptr;
    m_state = EntryState::None;
    if (result == 1 && !targetPath.isEmpty()) {
        QFile target(targetPath);
        // setFileTime needs an open file; the permissions are set after closing it.
        bool set = target.open(QIODevice::ReadWrite)
                   && target.setFileTime(m_readingInfo.time, QFileDevice::FileModificationTime);
        target.close();
        if (m_readingInfo.externalAttributes >> UnixShift)
            set = target.setPermissions(PermissionsOf(m_readingInfo.externalAttributes >> UnixShift)) && set;
        if (!set)
            result = -2;
    }
    return result;
}

// Extracts one entry below folder, under newName if given. A name that would land outside the
// folder throws, a folder entry is only created, and a file is put in place only when its whole
// entry passed every check.
bool CZipContainer::ExtractEntry(int index, const QString& folder, bool fullPath, const QString& newName,
                                 const ZipProgressCallback& progress, int bufferSize)
{
    if (bufferSize <= 0 || folder.isEmpty() || !IsOpen())
        return false;
    CZipEntryInfo info;
    if (!GetEntryInfo(info, index))
        return false;
    const QString name = newName.isEmpty() ? info.name : newName;
    // An empty result from SafeRelativePath is treated as UnsafeName.
    const QString relative = CZipEntryName::SafeRelativePath(name, fullPath);
    if (relative.isEmpty())
        throw CZipException(CZipException::UnsafeName, m_path, name);
    const QDir root(folder);
    const QString target = QDir::cleanPath(root.absoluteFilePath(relative));
    if (info.IsFolder())
        return root.mkpath(relative);

    const QString parent = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(parent))
        throw CZipException(CZipException::FileError, parent);
    // A folder inside the target that is a link elsewhere would still carry
    // the file out of it.
    const QString canonicalRoot = QFileInfo(root.absolutePath()).canonicalFilePath();
    const QString canonicalParent = QFileInfo(parent).canonicalFilePath();
    // The root itself or a folder under it passes; the added slash keeps a sibling such as root2
    // from passing for root.
    if (canonicalParent != canonicalRoot && !canonicalParent.startsWith(canonicalRoot + QLatin1Char('/')))
        throw CZipException(CZipException::UnsafeName, m_path, name);

    if (!OpenEntryForReading(index))
        return false;
    // Written aside and put in place only when the whole entry checked out,
    // so a damaged entry leaves no half file and no older file lost.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        CloseEntryAfterReading({}, true);
        throw CZipException(CZipException::FileError, target, out.errorString());
    }
    const qint64 total = qint64(info.uncompressedSize);
    qint64 done = 0;
    // One buffer serves every read; Uninitialized spares filling it first.
    QByteArray chunk(bufferSize, Qt::Uninitialized);
    try {
        for (;;) {
            const qint64 got = ReadEntryData(chunk.data(), bufferSize);
            if (got > 0 && out.write(chunk.constData(), got) != got)
                throw CZipException(CZipException::FileError, target, out.errorString());
            done += got;
            if (progress && !progress(total, done))
                break;
            // A short read means the entry's data is used up, since ReadEntryData stops at
            // m_toRead.
            if (got < bufferSize)
                break;
        }
    } catch (...) {
        // Any failure closes the entry without the unread-data check; the uncommitted QSaveFile
        // then discards its temporary file, leaving the target as it was.
        CloseEntryAfterReading({}, true);
        throw;
    }
    // Stopped by progress before the end: nothing is committed and the target keeps its old
    // content.
    if (m_toRead > 0) {
        CloseEntryAfterReading();
        return false;
    }
    if (!out.commit()) {
        CloseEntryAfterReading({}, true);
        throw CZipException(CZipException::FileError, target, out.errorString());
    }
    // Only now, with the file in place, are its time and permissions set; -1 or -2 make the result
    // false.
    return CloseEntryAfterReading(target) == 1;
}
