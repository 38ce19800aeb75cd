/*
 * Simulates a serial device on a pseudo-terminal. start opens the pty and launches a thread in
 * run, which sends due bytes from a time-ordered outbox, repeats broadcast notices and polls the
 * master side and a wake eventfd. Received bytes go to take, which assembles frames, records good
 * ones, bad ones and junk, and hands good frames to answer; answer applies follow's state changes,
 * triggers, drops, rules, noise and raw overrides, then schedule queues the result. All of this
 * state is guarded by mutex_, and calls that queue bytes use wake so the thread recomputes its
 * poll timeout.
 */
#include "Sim7380.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace qm::sim {

namespace {
// Address slot for rules that match any unit: frame addresses are single bytes, so 256 cannot
// collide, and code 0x34 for any unit is keyed 256 * 256 + 0x34.
constexpr int AnyUnit = 256;
// Bytes waiting unread at the program's side beyond which nobody is taken to be listening.
constexpr int UnreadLimit = 64;
} // namespace

// The checksum makes the count byte, the body bytes and the checksum sum to 0 mod 256: body 0F 00
// 34 05 gives 4+15+0+52+5 = 76, so the checksum is 256-76 = 0xB4.
QByteArray Sim7380::frame(const QByteArray& body) {
    QByteArray f;
    f.append(char(0x02));
    f.append(char(body.size()));
    f.append(body);
    int sum = body.size();
    for (char c : body)
        sum += quint8(c);
    // The outer % 256 turns a sum that is already a multiple of 256 into 0 instead of 256.
    f.append(char((256 - sum % 256) % 256));
    return f;
}

Sim7380::Sim7380() {
    reset();
}

// Leaves the record, the outbox, a partly received frame and the thread untouched; only scripted
// behaviour returns to its defaults.
void Sim7380::reset() {
    std::lock_guard lock(mutex_);
    rules_.clear();
    default_ = {Answer::Reply, 0};
    identity_ = QByteArray(1, char(0x02));
    videoStatus_ = DefaultVideoStatus;
    keepsStandard_ = false;
    firmware_ = QByteArray("ABCDEFGH") + QByteArray::fromHex("01020A") + "R" +
                QByteArray::fromHex("000000");
    answersLeft_ = -1;
    drops_.clear();
    noise_.clear();
    raw_.clear();
    triggers_.clear();
    also_.clear();
    split_.clear();
    splitGapMs_ = 0;
    broadcasting_ = false;
    broadcastEveryMs_ = DefaultBroadcastEveryMs;
    noticesSent_ = 0;
}

Sim7380::~Sim7380() {
    stop();
}

// The master is made non-blocking so run's read never stalls, and the slave stays open here so the
// master keeps working while the program has its side closed. On failure errno's text is returned
// and no thread starts.
bool Sim7380::start(QString* error) {
    termios raw{};
    cfmakeraw(&raw);
    cfsetispeed(&raw, B57600);
    cfsetospeed(&raw, B57600);
    char name[256] = {};
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) {
        if (error) *error = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    slavePath_ = QString::fromLocal8Bit(name);
    running_ = true;
    // The thread starts last, after every descriptor it uses has been set.
    thread_ = std::thread([this] { run(); });
    return true;
}

// The early return makes a second call, such as the destructor after an explicit stop, do nothing.
// The join comes before the closes so the thread never polls a closed descriptor.
void Sim7380::stop() {
    {
        std::lock_guard lock(mutex_);
        if (!running_ && !thread_.joinable()) return;
        running_ = false;
    }
    wake();
    if (thread_.joinable()) thread_.join();
    for (int* fd : {&master_, &slave_, &wakeFd_})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

// Adding to the eventfd counter makes it readable, which ends the thread's poll at once.
void Sim7380::wake() {
    if (wakeFd_ >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
}

void Sim7380::run() {
    for (;;) {
        int timeoutMs = -1;
        {
            std::unique_lock lock(mutex_);
            if (!running_) return;
            // Once closed, master_ stays -1, so writes are skipped and only the wake fd is polled
            // until stop; queued answers are discarded with the outbox.
            if (hangUp_) {
                // The device vanishes: both sides of the pseudo-terminal go.
                ::close(master_);
                ::close(slave_);
                master_ = slave_ = -1;
                outbox_.clear();
                hangUp_ = false;
            }
            // Send what is due.
            const auto now = Clock::now();
            // The multimap is ordered by due time and keeps insertion order among equal times, so
            // pieces queued for the same instant go out in order.
            while (!outbox_.empty() && outbox_.begin()->first <= now) {
                const QByteArray bytes = outbox_.begin()->second;
                outbox_.erase(outbox_.begin());
                if (master_ >= 0) [[maybe_unused]]
                    ssize_t n = ::write(master_, bytes.constData(), bytes.size());
            }
            // Broadcast mode: the notice again whenever its interval has passed. While nobody
            // reads the port (the program not started yet, or its port closed) the notices are
            // lost, as on a serial line, instead of piling up for the next one to open it.
            if (broadcasting_ && now >= nextNotice_) {
                const QByteArray notice = frame(QByteArray::fromHex("0F00BB"));
                // FIONREAD on the slave counts bytes the master wrote that the program has not
                // read yet.
                int unread = 0;
                if (master_ >= 0 && ::ioctl(slave_, FIONREAD, &unread) == 0 &&
                    unread < UnreadLimit &&
                    ::write(master_, notice.constData(), notice.size()) == notice.size())
                    ++noticesSent_;
                // The next notice is timed from this pass whether or not the notice was written.
                nextNotice_ = now + std::chrono::milliseconds(broadcastEveryMs_);
            }
            // The poll timeout is the time until the earlier of the outbox head and the next
            // notice, rounded up so poll never wakes just before it is due (2.3 ms gives 3); with
            // neither pending it is -1 and poll waits for input or a wake.
            std::optional<Clock::time_point> due;
            if (!outbox_.empty()) due = outbox_.begin()->first;
            if (broadcasting_ && (!due || nextNotice_ < *due)) due = nextNotice_;
            if (due)
                timeoutMs = int(std::max<std::chrono::milliseconds::rep>(
                    0, std::chrono::ceil<std::chrono::milliseconds>(*due - now).count()));
        }
        // The descriptors are read without the lock: only this thread changes master_ and slave_,
        // and stop changes them only after the join.
        pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {master_, POLLIN, 0}};
        const int n = ::poll(fds, master_ >= 0 ? 2 : 1, timeoutMs);
        // Any poll error except an interrupted call ends the thread.
        if (n < 0 && errno != EINTR) return;
        // Reading drains the counter so the next poll blocks again.
        if (fds[0].revents & POLLIN) {
            uint64_t v;
            [[maybe_unused]] ssize_t r = ::read(wakeFd_, &v, sizeof v);
        }
        if (master_ >= 0 && (fds[1].revents & POLLIN)) {
            char buf[512];
            const ssize_t got = ::read(master_, buf, sizeof buf);
            if (got > 0) take(QByteArray(buf, int(got)));
        } else if (master_ >= 0 && (fds[1].revents & (POLLHUP | POLLERR))) {
            // No slave open (we keep one open, so this is rare): do not spin.
            ::usleep(2000);
        }
    }
}

// A frame is start byte, count N, N body bytes and checksum, so N+3 bytes: 02 04 0F 00 34 05 B4
// has count 4 and 7 bytes. An incomplete frame stays in inbox_ for the next call, and a frame with
// a bad checksum is consumed whole before scanning resumes.
void Sim7380::take(const QByteArray& bytes) {
    std::lock_guard lock(mutex_);
    inbox_.append(bytes);
    for (;;) {
        // Bytes before a start byte are junk.
        const qsizetype stx = inbox_.indexOf(char(0x02));
        if (stx < 0) {
            junk_.append(inbox_);
            inbox_.clear();
            return;
        }
        junk_.append(inbox_.left(stx));
        inbox_.remove(0, stx);
        if (inbox_.size() < 2) return;
        const int length = quint8(inbox_[1]) + 3;
        if (inbox_.size() < length) return; // wait for the rest
        const QByteArray f = inbox_.left(length);
        inbox_.remove(0, length);
        // Rebuilding the frame from its body checks both the count and the checksum.
        if (frame(f.mid(2, length - 3)) == f) {
            frames_.append(f);
            answer(f);
        } else {
            badFrames_.append(f);
        }
    }
}

// Triggers and the also-bytes run before the silence and drop checks, so they still fire when no
// answer follows; a hang-up trigger answers nothing and does not count toward goSilentAfter.
void Sim7380::answer(const QByteArray& f) {
    const int address = quint8(f[2]);
    const int code = quint8(f[4]);
    follow(f);
    if (address == 0x0F && code == 0x22) startBroadcastingLocked(); // Broadcast Mode
    if (address == 0x0F && code == 0x21) broadcasting_ = false;     // Select Mode
    if (auto trigger = triggers_.find(code); trigger != triggers_.end()) {
        if (trigger->second == Trigger::HangUp) {
            hangUp_ = true; // the thread closes both sides at its next pass
            return;
        }
        // Scheduled with no delay, so it goes out ahead of any delayed answer to this frame.
        schedule(frame(QByteArray::fromHex("0F00BB")), 0);
    }
    if (auto also = also_.find(code); also != also_.end())
        schedule(also->second.first, also->second.second);
    // Every answered frame counts, including dropped and Silent ones: after goSilentAfter(2) two
    // frames bring the count to 0 and the third returns here.
    if (answersLeft_ == 0) return; // gone silent
    if (answersLeft_ > 0) --answersLeft_;
    // The post-decrement drops the frame that finds 0: with passed 1 the first frame of that code
    // is answered and the second is dropped, and the entry is removed.
    if (auto drop = drops_.find(code); drop != drops_.end() && drop->second-- == 0) {
        drops_.erase(drop);
        return;
    }
    const bool request = address == 0x0F && (code == 0x34 || code == 0x35 || code == 0x36);
    Rule rule = default_;
    // Only the kind is forced for requests; the default delay still applies, and an explicit rule
    // below overrides both.
    if (request) rule.answer = Answer::Reply; // the default answer is for commands
    // A rule for this unit wins over a rule for any unit.
    if (auto it = rules_.find(address * 256 + code); it != rules_.end())
        rule = it->second;
    else if (auto any = rules_.find(AnyUnit * 256 + code); any != rules_.end())
        rule = any->second;

    QByteArray out;
    switch (rule.answer) {
    case Answer::Reply:
        if (!request) {
            out = QByteArray(1, char(0x04));
        } else if (code == 0x34) {
            out = frame(QByteArray::fromHex("0F0034") + char(videoStatus_));
        } else if (code == 0x35) {
            out = frame(QByteArray::fromHex("0F0035") + identity_);
        } else {
            out = frame(QByteArray::fromHex("0F0036") + firmware_);
        }
        break;
    case Answer::Ack:
        out = QByteArray(1, char(0x04));
        break;
    case Answer::Nack:
        out = QByteArray(1, char(0x05));
        break;
    case Answer::LocalMode:
        out = QByteArray(1, char(0x06));
        break;
    case Answer::Silent:
        return;
    }
    // The raw bytes replace whatever was built for every answer kind except Silent, which has
    // already returned.
    if (auto raw = raw_.find(code); raw != raw_.end()) out = raw->second;
    // Code noise is prepended first and the general noise in front of it, so with code noise AA
    // and general noise BB an Ack goes out as BB AA 04.
    for (const int key : {code, -1}) // every answer's noise first
        if (auto noise = noise_.find(key); noise != noise_.end()) out.prepend(noise->second);
    schedule(out, rule.delayMs);
}

// The data is the body after address, second byte and code, without the checksum. Set-standard
// replaces the low six status bits (0x04 with data 07 becomes 0x07); the mode command sets bit 7
// when its third data byte is nonzero and clears it when zero.
void Sim7380::follow(const QByteArray& f) {
    if (quint8(f[2]) != 0x0F) return;
    const QByteArray data = f.mid(5, f.size() - 6);
    const int code = quint8(f[4]);
    if (code == 0x24 && !data.isEmpty() && !keepsStandard_) // the standard it is told to set
        videoStatus_ = quint8((videoStatus_ & 0xC0) | (quint8(data[0]) & 0x3F));
    if (code == 0xC0 && data.size() >= 3 && data[0] == 0 && data[1] == 0) // selection mode
        videoStatus_ = quint8((videoStatus_ & 0x7F) | (data[2] ? 0x80 : 0));
}

// Single bytes are never split. Each size is at least 1 so the loop always advances; once the
// sizes run out the rest goes as one piece, and sizes larger than what remains just take the
// remainder, each piece gapMs after the last: {1, 3} on 7 bytes gives 1, 3 and 3.
void Sim7380::schedule(const QByteArray& bytes, int delayMs) {
    auto when = Clock::now() + std::chrono::milliseconds(delayMs);
    if (split_.isEmpty() || bytes.size() < 2) {
        outbox_.emplace(when, bytes);
        return;
    }
    int at = 0;
    for (int i = 0; at < bytes.size(); ++i) {
        // The sizes in turn, then the rest.
        const int size = i < split_.size() ? std::max(1, split_[i]) : int(bytes.size()) - at;
        outbox_.emplace(when, bytes.mid(at, size));
        at += size;
        when += std::chrono::milliseconds(splitGapMs_);
    }
}

void Sim7380::setAnswer(int code, Answer answer, int delayMs, int address) {
    std::lock_guard lock(mutex_);
    // Any negative address means any unit.
    rules_[(address < 0 ? AnyUnit : address) * 256 + code] = {answer, delayMs};
}

void Sim7380::setDefaultAnswer(Answer answer, int delayMs) {
    std::lock_guard lock(mutex_);
    default_ = {answer, delayMs};
}

// Unlike reset, only the rules and the default answer are restored.
void Sim7380::clearAnswers() {
    std::lock_guard lock(mutex_);
    rules_.clear();
    default_ = {Answer::Reply, 0};
}

void Sim7380::setIdentity(const QByteArray& data) {
    std::lock_guard lock(mutex_);
    identity_ = data;
}

void Sim7380::setVideoStatus(quint8 status) {
    std::lock_guard lock(mutex_);
    videoStatus_ = status;
}

void Sim7380::setKeepsStandard(bool keeps) {
    std::lock_guard lock(mutex_);
    keepsStandard_ = keeps;
}

void Sim7380::setFirmware(const QByteArray& data) {
    std::lock_guard lock(mutex_);
    firmware_ = data;
}

void Sim7380::goSilentAfter(int frames) {
    std::lock_guard lock(mutex_);
    // A negative count is taken as 0: silent from the next frame.
    answersLeft_ = std::max(0, frames);
}

void Sim7380::dropAnswer(int code, int passed) {
    std::lock_guard lock(mutex_);
    // A second call for the same code replaces the pending drop.
    drops_[code] = std::max(0, passed);
}

void Sim7380::setNoise(const QByteArray& bytes, int code) {
    std::lock_guard lock(mutex_);
    if (bytes.isEmpty())
        noise_.erase(code);
    else
        noise_[code] = bytes;
}

void Sim7380::setAlso(int code, const QByteArray& bytes, int delayMs) {
    std::lock_guard lock(mutex_);
    if (bytes.isEmpty())
        also_.erase(code);
    else
        also_[code] = {bytes, delayMs};
}

void Sim7380::setRawAnswer(int code, const QByteArray& bytes) {
    std::lock_guard lock(mutex_);
    if (bytes.isEmpty())
        raw_.erase(code);
    else
        raw_[code] = bytes;
}

void Sim7380::setReplySplit(const QList<int>& pieceSizes, int gapMs) {
    std::lock_guard lock(mutex_);
    split_ = pieceSizes;
    splitGapMs_ = gapMs;
}

void Sim7380::sendBroadcastNotice(int delayMs) {
    std::lock_guard lock(mutex_);
    schedule(frame(QByteArray::fromHex("0F00BB")), delayMs);
    wake();
}

// Raw and piece sends bypass splitting and noise.
void Sim7380::sendRaw(const QByteArray& bytes, int delayMs) {
    std::lock_guard lock(mutex_);
    outbox_.emplace(Clock::now() + std::chrono::milliseconds(delayMs), bytes);
    wake();
}

void Sim7380::sendPieces(const QList<QByteArray>& pieces, int gapMs) {
    std::lock_guard lock(mutex_);
    auto when = Clock::now();
    for (const QByteArray& p : pieces) {
        outbox_.emplace(when, p);
        when += std::chrono::milliseconds(gapMs);
    }
    wake();
}

void Sim7380::setTrigger(int code, Trigger trigger) {
    std::lock_guard lock(mutex_);
    triggers_[code] = trigger;
}

void Sim7380::startBroadcastingLocked() {
    // A repeated Broadcast Mode command keeps the current timing instead of restarting it.
    if (broadcasting_) return; // already repeating: its rhythm stays
    broadcasting_ = true;
    nextNotice_ = Clock::now() + std::chrono::milliseconds(broadcastEveryMs_);
}

void Sim7380::setBroadcastInterval(int broadcastEveryMs) {
    std::lock_guard lock(mutex_);
    // The new interval applies from the next time a notice is scheduled; a notice already due
    // keeps its time.
    broadcastEveryMs_ = std::max(1, broadcastEveryMs);
}

void Sim7380::startBroadcasting() {
    {
        std::lock_guard lock(mutex_);
        startBroadcastingLocked();
    }
    wake();
}

bool Sim7380::broadcasting() const {
    std::lock_guard lock(mutex_);
    return broadcasting_;
}

int Sim7380::noticesSent() const {
    std::lock_guard lock(mutex_);
    return noticesSent_;
}

// Only a flag is set; run closes the descriptors on the thread that polls them.
void Sim7380::hangUp() {
    {
        std::lock_guard lock(mutex_);
        hangUp_ = true;
    }
    wake();
}

QList<QByteArray> Sim7380::frames() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

int Sim7380::frameCount() const {
    std::lock_guard lock(mutex_);
    return int(frames_.size());
}

QList<QByteArray> Sim7380::badFrames() const {
    std::lock_guard lock(mutex_);
    return badFrames_;
}

QByteArray Sim7380::junk() const {
    std::lock_guard lock(mutex_);
    return junk_;
}

// inbox_ is kept, so a half-received frame still completes and gets recorded.
void Sim7380::clearRecord() {
    std::lock_guard lock(mutex_);
    frames_.clear();
    badFrames_.clear();
    junk_.clear();
}

} // namespace qm::sim
