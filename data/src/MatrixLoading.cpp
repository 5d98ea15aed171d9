// SPDX-License-Identifier: MIT
// Opening and reading matrix files: the checks on what a path is, and the streaming loader
// that unscrambles a file's bytes into the reader's lines.
#include "kelm/analysis/PlatformErrors.h"
#include "kelm/data/Descriptors.h"
#include "kelm/data/FileError.h"
#include "kelm/data/MatrixFile.h"
#include "kelm/data/NativePath.h"
#include "kelm/data/Scrambling.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kelm
{

namespace
{

/// The largest file the reader takes: the longest string of the platform the file format
/// comes from.
constexpr qint64 MaxFileSize = qint64(2) * 1024 * 1024 * 1024;
constexpr qsizetype ChunkSize = 64 * 1024;

std::atomic<FileOpenObserver> openObserver{nullptr};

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

/// The bytes of a path for open(): a path of ASCII characters (the common case) is copied
/// into the object itself, any other is encoded with EncodePath.
class NativeName
{
public:
    explicit NativeName(const QString& path)
    {
        const QChar* in = path.constData();
        const qsizetype n = path.size();
        if (n < qsizetype(sizeof inline_)) {
            qsizetype k = 0;
#ifdef __SSE2__
            // Eight characters at a time while they are ASCII.
            for (; k + 8 <= n; k += 8) {
                const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
                const __m128i high = _mm_and_si128(c, _mm_set1_epi16(short(0xFF80)));
                if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF)
                    break;
                _mm_storel_epi64(reinterpret_cast<__m128i*>(inline_ + k), _mm_packus_epi16(c, c));
            }
#endif
            for (; k < n && in[k].unicode() < 0x80; ++k)
                inline_[k] = char(in[k].unicode());
            if (k == n) {
                inline_[n] = '\0';
                size_ = n;
                return;
            }
        }
        encoded_ = EncodePath(path);
        size_ = encoded_.size();
    }
    const char* CString() const
    {
        return encoded_.isNull() ? inline_ : encoded_.constData();
    }
    bool IsEmpty() const
    {
        return size_ == 0;
    }

private:
    char inline_[512];
    QByteArray encoded_;
    qsizetype size_ = 0;
};

/// An open descriptor of a regular file, closed with its owner.
class ReadableFile
{
public:
    /// knownRegular: a listing said that the entry is a regular file, so it is not looked
    /// at before it is opened; it is looked at on the descriptor only where its first read
    /// leaves a doubt (see Read).
    explicit ReadableFile(const QString& path, bool knownRegular = false) : path_(path)
    {
        // What stands at the path is looked at first: opening a FIFO, even without
        // blocking, would release a writer waiting for its reader.
        struct stat info {
        };
        if (path == StandardInputPath) {
            // Already open: reading it releases nobody, whatever it is.
            fd_ = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
            if (fd_ < 0 || ::fstat(fd_, &info) != 0)
                CannotOpen(path, errno);
            if (S_ISDIR(info.st_mode))
                CannotOpen(path, EISDIR);
            checked_ = true;
            return;
        }
        const NativeName native(path);
        if (native.IsEmpty())
            CannotOpen(path, ENOENT);
        if (!knownRegular) {
            if (::stat(native.CString(), &info) != 0)
                CannotOpen(path, errno);
            if (!S_ISREG(info.st_mode))
                CannotOpen(path, NotAFile(info));
        }
        fd_ = OpenRetryingWhenFull(
            [&] { return ::open(native.CString(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); });
        if (fd_ < 0)
            CannotOpen(path, errno);
        if (const FileOpenObserver observer = openObserver.load(std::memory_order_relaxed))
            observer(path);
        if (!knownRegular)
            CheckDescriptor();
    }
    ~ReadableFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    /// Reads up to capacity bytes into buffer; 0 at the end of the file. A read that
    /// brings the file to the size it had when it was opened is its end, so that a small
    /// file takes one read. A file that says it is empty but goes on (such as those under
    /// /proc) is cut off as too large once it passes the limit.
    ///
    /// A listed regular file is looked at on its descriptor only after a first read that
    /// fails, brings nothing or fills the buffer: a first read that brings less is the
    /// whole of a regular file, small enough to need no look at its size.
    qsizetype Read(char* buffer, qsizetype capacity)
    {
        if (AtEnd())
            return 0;
        qsizetype got = -1;
        do
            got = ::read(fd_, buffer, size_t(capacity));
        while (got < 0 && errno == EINTR);
        if (!checked_) {
            if (got > 0 && got < capacity) {
                // The whole of what the listing told to be a regular file.
                ended_ = true;
                total_ = got;
                return got;
            }
            // Something else may have been put in the file's place since it was listed.
            const int error = errno;
            CheckDescriptor();
            errno = error;
        }
        if (got < 0)
            CannotOpen(path_, errno);
        total_ += got;
        if (total_ > MaxFileSize)
            Raise(PlatformError::OutOfMemory);
        return got;
    }

    /// Whether the file has been read to its end.
    bool AtEnd() const { return ended_ || (size_ > 0 && total_ >= size_); }

private:
    /// Checked on the open descriptor: something else may have been put in the file's
    /// place since the path was looked at (or listed).
    void CheckDescriptor()
    {
        struct stat info {
        };
        if (::fstat(fd_, &info) != 0)
            CannotOpen(path_, errno);
        if (!S_ISREG(info.st_mode))
            CannotOpen(path_, NotAFile(info));
        if (info.st_size > MaxFileSize)
            Raise(PlatformError::OutOfMemory);
        size_ = info.st_size;
        checked_ = true;
    }

    DescriptorSlot slot_;
    QString path_;
    int fd_ = -1;
    bool checked_ = false;
    bool ended_ = false;
    qint64 size_ = 0;
    qint64 total_ = 0;
};

/// The thread's buffer for the bytes of a file as they are read.
char* ChunkBuffer()
{
    thread_local std::unique_ptr<char[]> buffer(new char[size_t(ChunkSize)]);
    return buffer.get();
}

using Lines = std::vector<std::pair<qsizetype, qsizetype>>;

/// The key of every file that a reader loads: ScrambleKey() as it is at the program's first
/// load. The key is one value for all files and does not change while the program runs, so
/// the environment is not searched again for every file (in a batch that search was a
/// twentieth of reading a file). An invalid key is not kept: every load raises its error.
const QByteArray& ReadingKey()
{
    static const QByteArray key = ScrambleKey();
    return key;
}

/// Whether the thread's spare lines have been destroyed at the thread's end (a plain flag,
/// readable at any time).
thread_local bool spareGone = false;

/// Room for a reader's lines, left by the last reader on the thread that finished with it.
struct SpareLines {
    /// The most that is kept: the text of a matrix of order 100 or so, its lines.
    static constexpr qsizetype MaxText = 64 * 1024;
    static constexpr std::size_t MaxLines = 1024;

    QByteArray Text;
    Lines Starts;

    SpareLines() = default;
    ~SpareLines() { spareGone = true; }
    SpareLines(const SpareLines&) = delete;
    SpareLines& operator=(const SpareLines&) = delete;

    static SpareLines& OfThread()
    {
        thread_local SpareLines spare;
        return spare;
    }
};

/// Empty text and lines, with the room of the thread's spare ones where it has some.
void TakeSpare(QByteArray& text, Lines& lines)
{
    SpareLines& spare = SpareLines::OfThread();
    text.swap(spare.Text);
    text.resize(0);
    lines.swap(spare.Starts);
    lines.clear();
}

/// Keeps the room of text and lines for the next reader on the thread, where it is more
/// than the spare room, not too large and not shared.
void GiveSpare(QByteArray& text, Lines& lines)
{
    if (spareGone)
        return;
    SpareLines& spare = SpareLines::OfThread();
    if (text.capacity() > spare.Text.capacity() && text.capacity() <= SpareLines::MaxText &&
        text.isDetached())
        text.swap(spare.Text);
    if (lines.capacity() > spare.Starts.capacity() && lines.capacity() <= SpareLines::MaxLines)
        lines.swap(spare.Starts);
}

#ifdef __SSE2__
/// The bytes of b that are CR, LF or NUL, each as 0xFF (the others 0).
inline __m128i BreaksAndNuls(__m128i b)
{
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('\r')),
                                     _mm_cmpeq_epi8(b, _mm_set1_epi8('\n'))),
                        _mm_cmpeq_epi8(b, _mm_setzero_si128()));
}
#endif

/// The key over and over, made once per thread for each key: its first 48 bytes hold the
/// key at every offset that a multiple of 16 has, and 16 more follow them.
const char* RepeatedKey(const QByteArray& key)
{
    struct Repeated {
        char Key[ScrambleKeyLength] = {};
        char Bytes[48 + 16] = {};
    };
    thread_local Repeated repeated;
    if (std::memcmp(repeated.Key, key.constData(), ScrambleKeyLength) != 0) {
        std::memcpy(repeated.Key, key.constData(), ScrambleKeyLength);
        for (qsizetype j = 0; j < qsizetype(sizeof repeated.Bytes); ++j)
            repeated.Bytes[j] = key[j % ScrambleKeyLength];
    }
    return repeated.Bytes;
}

/// The lines of a whole file read at once whose bytes hold no line break and no NUL, as
/// LineBuilder makes them, but in one pass: the bytes unscrambled into text as they are
/// (breaks included), lines found at CR LF. False, with nothing changed, when a byte is a
/// line break or NUL (LineBuilder normalises or ends there).
bool UnscrambleWhole(const char* in, qsizetype n, const QByteArray& key, QByteArray& text,
                     Lines& lines)
{
    qsizetype k = 0;
#ifdef __SSE2__
    for (; k + 16 <= n; k += 16)
        if (_mm_movemask_epi8(
                BreaksAndNuls(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k)))) != 0)
            return false;
#endif
    for (; k < n; ++k)
        if (in[k] == '\r' || in[k] == '\n' || in[k] == '\0')
            return false;

    const char* repeated = RepeatedKey(key);
    text.resize(n);
    char* plain = text.data();
    qsizetype end = n;
    k = 0;
#ifdef __SSE2__
    for (qsizetype keyAt = 0; k + 16 <= n; k += 16, keyAt = keyAt == 32 ? 0 : keyAt + 16) {
        const __m128i b =
            _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(repeated + keyAt)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(plain + k), b);
        if (const int nuls = _mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_setzero_si128()))) {
            end = k + __builtin_ctz(unsigned(nuls));
            break;
        }
    }
#endif
    if (end == n) {
        for (; k < n; ++k) {
            plain[k] = char(in[k] ^ repeated[k % 48]);
            if (plain[k] == '\0') {
                end = k;
                break;
            }
        }
    }
    // The text ends at its first NUL.
    text.truncate(end);
    plain = text.data();

    const auto add = [&](qsizetype start, qsizetype length) {
        lines.emplace_back(start, std::min(length, TMatrixTextReader::MaxLineLength));
    };
    qsizetype start = 0;
    // A line ends at each CR followed by LF (an LF is no CR, so no CR is looked at twice).
    const auto crAt = [&](qsizetype cr) {
        if (cr + 1 < end && plain[cr + 1] == '\n') {
            add(start, cr - start);
            start = cr + 2;
        }
    };
    qsizetype at = 0;
#ifdef __SSE2__
    for (; at + 16 <= end; at += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(plain + at));
        for (unsigned crs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_set1_epi8('\r'))));
             crs != 0; crs &= crs - 1)
            crAt(at + __builtin_ctz(crs));
    }
#endif
    for (; at < end; ++at)
        if (plain[at] == '\r')
            crAt(at);
    add(start, end - start);
    return true;
}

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
        std::memcpy(repeatedKey_, key_, ScrambleKeyLength);
        for (qsizetype filled = ScrambleKeyLength; filled < qsizetype(sizeof repeatedKey_);
             filled *= 2)
            std::memcpy(repeatedKey_ + filled, repeatedKey_,
                        size_t(std::min(filled, qsizetype(sizeof repeatedKey_) - filled)));
        StartLine();
    }

    /// Takes the next bytes of the file; false once the text has ended or no later line
    /// can matter, so that the rest is not read.
    bool Feed(QByteArrayView bytes)
    {
        const char* in = bytes.data();
        const qsizetype n = bytes.size();
        for (qsizetype i = 0; i < n;) {
            if (!skipLineFeed_ && !heldCr_) {
                const qsizetype run = CommonRun(in + i, n - i);
                i += run;
                if (run > 0)
                    continue;
            }
            const char b = in[i++];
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
    /// Bytes unscrambled in one go at most.
    static constexpr qsizetype RunLength = 256;

    /// The common bytes from in on, at most RunLength of them: neither a line break nor
    /// NUL, scrambled or plain. They are unscrambled into the current line in one go;
    /// returns how many there were.
    qsizetype CommonRun(const char* in, qsizetype n)
    {
        const char* key = repeatedKey_ + keyPosition_;
        n = std::min(n, RunLength);
        qsizetype count = 0;
        qsizetype copied = 0;
#ifdef __SSE2__
        // Sixteen bytes at a time, unscrambled into the line as they go while there is room
        // (bytes past the first special one are overwritten later), up to the first special.
        for (; count + 16 <= n; count += 16) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + count));
            const __m128i plain =
                _mm_xor_si128(b, _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + count)));
            const __m128i special = _mm_or_si128(
                BreaksAndNuls(b), _mm_or_si128(_mm_cmpeq_epi8(plain, _mm_setzero_si128()),
                                               _mm_cmpeq_epi8(plain, _mm_set1_epi8('\r'))));
            const int mask = _mm_movemask_epi8(special);
            const bool room = length_ + count + 16 <= TMatrixTextReader::MaxLineLength;
            if (room) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(line_ + length_ + count), plain);
                copied = count + 16;
            }
            if (mask != 0) {
                count += __builtin_ctz(unsigned(mask));
                copied = room ? count : copied;
                n = count;
                break;
            }
        }
#endif
        while (count < n) {
            const char b = in[count];
            const char plain = char(b ^ key[count]);
            if (b == '\r' || b == '\n' || b == '\0' || plain == '\0' || plain == '\r')
                break;
            ++count;
        }
        copied = std::min(copied, count);
        const qsizetype kept = std::min(count, TMatrixTextReader::MaxLineLength - length_);
        for (qsizetype k = copied; k < kept; ++k)
            line_[length_ + k] = char(in[k] ^ key[k]);
        length_ += kept;
        keyPosition_ = int((keyPosition_ + count) % ScrambleKeyLength);
        offset_ += count;
        return count;
    }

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
    /// The key over and over, from every key position on for RunLength bytes.
    char repeatedKey_[RunLength + ScrambleKeyLength];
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

void SetFileOpenObserver(FileOpenObserver observer)
{
    openObserver.store(observer, std::memory_order_relaxed);
}

QByteArray ReadFileBytes(const QString& path)
{
    ReadableFile file(path);
    QByteArray bytes;
    char* chunk = ChunkBuffer();
    for (qsizetype got = file.Read(chunk, ChunkSize); got > 0; got = file.Read(chunk, ChunkSize))
        bytes.append(chunk, got);
    return bytes;
}

void TMatrixTextReader::LoadFile(const QString& path)
{
    LoadFile(path, false);
}

TMatrixTextReader::~TMatrixTextReader()
{
    GiveSpare(text_, lines_);
}

void TMatrixTextReader::LoadFile(const QString& path, bool knownRegular)
{
    const QByteArray& key = ReadingKey();
    ReadableFile file(path, knownRegular);
    QByteArray text;
    Lines lines;
    TakeSpare(text, lines);
    lines.reserve(64);
    // The new lines replace the held ones, whose room is left to the next reader.
    const auto hold = [&] {
        text_.swap(text);
        lines_.swap(lines);
        GiveSpare(text, lines);
    };
    char* chunk = ChunkBuffer();
    qsizetype got = file.Read(chunk, ChunkSize);
    // Most often the first chunk is the whole file, without a break or NUL among its bytes
    // (all of its lines start in its first WholeTextLength bytes, so all are kept).
    if (got > 0 && file.AtEnd() && UnscrambleWhole(chunk, got, key, text, lines)) {
        hold();
        return;
    }
    LineBuilder builder(key, text, lines);
    for (; got > 0; got = file.Read(chunk, ChunkSize)) {
        // The first chunk is most often the whole file: its lines take one allocation.
        if (text.isEmpty())
            text.reserve(got);
        if (!builder.Feed(QByteArrayView(chunk, got)))
            break;
    }
    builder.Finish();
    hold();
}

} // namespace kelm
