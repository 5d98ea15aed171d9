// SPDX-License-Identifier: MIT
// Opening and reading matrix files: the checks on what a path is, and the streaming loader
// that unscrambles a file's bytes into the reader's lines.
#include "kelm/analysis/PlatformErrors.h"
#include "kelm/data/Descriptors.h"
#include "kelm/data/FileError.h"
#include "kelm/data/MatrixFile.h"
#include "kelm/data/NativePath.h"
#include "kelm/data/Scrambling.h"

#include <cerrno>
#include <limits>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelm
{

namespace
{

/// The largest file the reader takes: the longest string of the platform the file format
/// comes from.
constexpr qint64 MaxFileSize = qint64(2) * 1024 * 1024 * 1024;
constexpr qsizetype ChunkSize = 64 * 1024;

/// "Cannot open file <path>", with the system's reason (errno) where it gave one.
[[noreturn]] void CannotOpen(const QString& path, int error)
{
    RaiseCannotOpen(path, error);
}

/// Why a path that stat() took is no file to read: a folder, or nothing the system names.
int NotAFile(const struct stat& info)
{
    return S_ISDIR(info.st_mode) ? EISDIR : 0;
}

/// An open descriptor of a regular file, closed with its owner.
class ReadableFile
{
public:
    /// knownRegular: a listing said that the entry is a regular file, so it is not looked
    /// at before it is opened.
    explicit ReadableFile(const QString& path, bool knownRegular = false) : path_(path)
    {
        // What stands at the path is looked at first: opening a FIFO, even without
        // blocking, would release a writer waiting for its reader.
        const QByteArray native = EncodePath(path);
        struct stat info {
        };
        if (path == StandardInputPath) {
            // Already open: reading it releases nobody, whatever it is.
            fd_ = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
            if (fd_ < 0 || ::fstat(fd_, &info) != 0)
                CannotOpen(path, errno);
            if (S_ISDIR(info.st_mode))
                CannotOpen(path, EISDIR);
            return;
        }
        if (native.isEmpty())
            CannotOpen(path, ENOENT);
        if (!knownRegular) {
            if (::stat(native.constData(), &info) != 0)
                CannotOpen(path, errno);
            if (!S_ISREG(info.st_mode))
                CannotOpen(path, NotAFile(info));
        }
        fd_ = OpenRetryingWhenFull(
            [&] { return ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); });
        if (fd_ < 0)
            CannotOpen(path, errno);
        // Checked again on the open descriptor: something else may have been put in the
        // file's place since.
        if (::fstat(fd_, &info) != 0)
            CannotOpen(path, errno);
        if (!S_ISREG(info.st_mode))
            CannotOpen(path, NotAFile(info));
        if (info.st_size > MaxFileSize)
            Raise(PlatformError::OutOfMemory);
    }
    ~ReadableFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    /// Reads up to ChunkSize bytes into buffer; an empty buffer at the end of the file. A
    /// file that says it is empty but goes on (such as those under /proc) is cut off as
    /// too large once it passes the limit.
    void Read(QByteArray& buffer)
    {
        buffer.resize(ChunkSize);
        qsizetype got = -1;
        do
            got = ::read(fd_, buffer.data(), size_t(ChunkSize));
        while (got < 0 && errno == EINTR);
        if (got < 0)
            CannotOpen(path_, errno);
        buffer.resize(got);
        total_ += got;
        if (total_ > MaxFileSize)
            Raise(PlatformError::OutOfMemory);
    }

private:
    DescriptorSlot slot_;
    QString path_;
    int fd_ = -1;
    qint64 total_ = 0;
};

/// Turns the file's bytes, as they come, into the plain text's lines: line breaks of the
/// scrambled bytes normalised to CR LF, the text cut at the first NUL before and after
/// unscrambling, split at CR LF, each line cut at MaxLineLength.
class LineBuilder
{
public:
    LineBuilder(const QByteArray& key, QByteArray& text,
                std::vector<std::pair<qsizetype, qsizetype>>& lines)
        : key_(key.constData()), text_(text), lines_(lines)
    {
        StartLine();
    }

    /// Takes the next bytes of the file; false once the text has ended or no later line
    /// can matter, so that the rest is not read.
    bool Feed(QByteArrayView bytes)
    {
        for (const char b : bytes) {
            // The common byte, inline: neither a line break nor NUL on either side.
            if (b != '\r' && b != '\n' && b != '\0' && !skipLineFeed_ && !heldCr_) {
                const char plain = char(b ^ key_[keyPosition_]);
                if (plain != '\0' && plain != '\r') {
                    if (++keyPosition_ == ScrambleKeyLength)
                        keyPosition_ = 0;
                    ++offset_;
                    Append(plain);
                    continue;
                }
            }
            if (skipLineFeed_) {
                skipLineFeed_ = false;
                if (b == '\n')
                    continue;
            }
            if (b == '\0')
                return false;
            if (b == '\r' || b == '\n') {
                // A lone CR, a lone LF and CR LF all become CR LF.
                skipLineFeed_ = b == '\r';
                if (!Plain('\r') || !Plain('\n'))
                    return false;
            } else if (!Plain(b)) {
                return false;
            }
        }
        return true;
    }

    /// Ends the text: a CR held back at its end stays in the last line.
    void Finish()
    {
        if (heldCr_)
            Append('\r');
        heldCr_ = false;
        EndLine();
    }

private:
    /// One normalised scrambled byte: unscrambled and added to the lines.
    bool Plain(char scrambled)
    {
        const char plain = char(scrambled ^ key_[keyPosition_]);
        if (++keyPosition_ == ScrambleKeyLength)
            keyPosition_ = 0;
        ++offset_;
        if (plain == '\0')
            return false;
        if (heldCr_) {
            heldCr_ = false;
            if (plain == '\n') {
                EndLine();
                StartLine();
                return !Done();
            }
            Append('\r');
        }
        if (plain == '\r')
            heldCr_ = true;
        else
            Append(plain);
        return true;
    }

    void StartLine()
    {
        index_ = qint64(lines_.size());
        keep_ = index_ <= lastNeeded_ || offset_ < TMatrixTextReader::WholeTextLength;
        start_ = text_.size();
        length_ = 0;
    }

    void Append(char c)
    {
        if (length_ < TMatrixTextReader::MaxLineLength)
            line_[length_++] = c;
    }

    void EndLine()
    {
        if (!keep_)
            return;
        text_.append(line_, length_);
        lines_.emplace_back(start_, length_);
        if (index_ == 0)
            lastNeeded_ = LastNeededLine(QByteArrayView(text_).sliced(start_, length_));
        keep_ = false;
    }

    /// No line after the current one is kept.
    bool Done() const
    {
        return index_ > lastNeeded_ && offset_ >= TMatrixTextReader::WholeTextLength;
    }

    /// The last line that reading a matrix of the order on line 0 can look at.
    static qint64 LastNeededLine(QByteArrayView orderLine)
    {
        const std::optional<int> order = TMatrixTextReader::ParseOrder(orderLine);
        if (!order || *order < 0)
            return 0;
        // Order 0 has its goal; a row that no line can hold fails on line 1.
        if (*order == 0 || *order > TMatrixTextReader::MaxOrderInALine)
            return 1;
        return 2 * qint64(*order) + 1;
    }

    const char* key_;
    char line_[TMatrixTextReader::MaxLineLength];
    QByteArray& text_;
    std::vector<std::pair<qsizetype, qsizetype>>& lines_;
    int keyPosition_ = 0;
    qint64 offset_ = 0; ///< plain bytes so far
    bool skipLineFeed_ = false;
    bool heldCr_ = false;
    bool keep_ = true;
    qint64 index_ = 0;
    qint64 lastNeeded_ = std::numeric_limits<qint64>::max();
    qsizetype start_ = 0;
    qsizetype length_ = 0;
};

} // namespace

QByteArray ReadFileBytes(const QString& path)
{
    ReadableFile file(path);
    QByteArray bytes;
    QByteArray chunk;
    for (file.Read(chunk); !chunk.isEmpty(); file.Read(chunk))
        bytes += chunk;
    return bytes;
}

void TMatrixTextReader::LoadFile(const QString& path)
{
    const QByteArray key = ScrambleKey();
    ReadableFile file(path);
    QByteArray text;
    std::vector<std::pair<qsizetype, qsizetype>> lines;
    LineBuilder builder(key, text, lines);
    QByteArray chunk;
    for (file.Read(chunk); !chunk.isEmpty() && builder.Feed(chunk); file.Read(chunk)) {
    }
    builder.Finish();
    text_ = std::move(text);
    lines_ = std::move(lines);
}

} // namespace kelm
