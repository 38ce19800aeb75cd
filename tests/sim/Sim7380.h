#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

// A simulated 7380 on a pseudo-terminal: test equipment, kept small.
//
// The program opens the slave side (its path, slavePath(), is what "Com1" maps to); the
// simulator works the master side from a thread. It assembles the frames it receives
// (0x02, count N, N bytes, checksum), records every one, and answers:
// - the requests of the system unit (0F 00 34 video status, 0F 00 35 identification,
//   0F 00 36 firmware version) with their reply frames, built from what the test set;
// - every other command with one byte, 04 (Ack) unless the test scripted 05, 06 or
//   silence for its command code;
// like the device, it takes the video standard that a set-standard command (0F 00 24)
// names and the manual or automatic selection of the mode command (parameter 0 of
// class 0), and reports them in its video status from then on;
// each after the delay the test set. It can also send, on request, a broadcast notice,
// raw bytes (garbage, a frame with a bad checksum), bytes in pieces with gaps, and bytes
// besides the answer to a command. In broadcast mode (the Broadcast Mode command 0F 00 22
// starts it, or the test) it repeats its broadcast notice every so often until it receives
// Select Mode (0F 00 21).
//
// Thread-safe: every setter and getter may be called from the test's thread at any time.

namespace qm::sim {

enum class Answer { Reply, Ack, Nack, LocalMode, Silent };

class Sim7380 {
public:
    Sim7380();
    ~Sim7380();
    Sim7380(const Sim7380&) = delete;
    Sim7380& operator=(const Sim7380&) = delete;

    // Opens the pseudo-terminal (raw, no echo) and starts the thread.
    bool start(QString* error = nullptr);
    void stop();
    QString slavePath() const { return slavePath_; }

    // ---- answers -----------------------------------------------------------------
    // How to answer command code `code` (of unit `address`, or of any unit when -1):
    // Reply (the request's reply frame; for a command: Ack), Ack, Nack, LocalMode or
    // Silent; after `delayMs`.
    void setAnswer(int code, Answer answer, int delayMs = 0, int address = -1);
    // For every command without its own answer (requests are answered with their reply
    // unless scripted; the delay applies to both).
    void setDefaultAnswer(Answer answer, int delayMs = 0);
    void clearAnswers();
    // Answers, replies and split back to their defaults.
    void reset();
    // The identification reply's data bytes (default 02: "HD7380").
    void setIdentity(const QByteArray& data);
    // The video-status reply's status byte. By default 04: automatic selection, video
    // present, "1080i/60", the program's own default standard.
    static constexpr quint8 DefaultVideoStatus = 0x04;
    void setVideoStatus(quint8 status);
    // A device that cannot take the standard it is sent: set-standard commands are answered
    // but change nothing it reports (until reset()).
    void setKeepsStandard(bool keeps);
    // The firmware reply's data bytes (default 15 bytes, "ABCDEFGH" 01 02 0A "R" 00 00 00).
    void setFirmware(const QByteArray& data);
    // The device goes silent after answering `frames` more frames: it answers nothing
    // from then on (until reset()).
    void goSilentAfter(int frames);
    // One answer lost on the line: the frame with command code `code` that comes after
    // `passed` others of that code gets no answer; every other frame is answered as set.
    void dropAnswer(int code, int passed = 0);
    // Line noise: these bytes go out in front of every answer to command code `code`, or
    // in front of every answer when `code` is -1 (a stray 02 before a reply, garbage before
    // an Ack). Empty bytes: none.
    void setNoise(const QByteArray& bytes, int code = -1);
    // Besides its answer, these bytes `delayMs` after every frame with command code `code`
    // arrives (noise inside the program's wait, ahead of a late answer). Empty bytes: none.
    void setAlso(int code, const QByteArray& bytes, int delayMs);
    // Command code `code` is answered with exactly these bytes instead (a reply with a bad
    // checksum, a count that claims more than is sent). Empty bytes: the normal answer.
    void setRawAnswer(int code, const QByteArray& bytes);
    // From now on every answer of more than one byte goes out in pieces of these sizes,
    // then the rest, `gapMs` apart ({1, 3}: 02 | 04 0F 00 | 34 05 B4). Empty: whole.
    void setReplySplit(const QList<int>& pieceSizes, int gapMs);

    // ---- things it sends of its own accord ---------------------------------------------
    void sendBroadcastNotice(int delayMs = 0); // frame 0F 00 BB
    void sendRaw(const QByteArray& bytes, int delayMs = 0);
    void sendPieces(const QList<QByteArray>& pieces, int gapMs);
    // The device vanishes: the master side closes.
    void hangUp();
    // What it does of its own accord when a frame with command code `code` arrives, before it
    // answers: sends a broadcast notice at once, or vanishes (and answers nothing).
    enum class Trigger { Notice, HangUp };
    void setTrigger(int code, Trigger trigger);
    // Broadcast mode: the notice every `broadcastEveryMs` (the first one that long after it
    // starts) until Select Mode arrives. The interval holds for the Broadcast Mode command too.
    static constexpr int DefaultBroadcastEveryMs = 100;
    void setBroadcastInterval(int broadcastEveryMs);
    void startBroadcasting();
    bool broadcasting() const;
    int noticesSent() const; // broadcast notices sent in broadcast mode since reset()

    // ---- record ------------------------------------------------------------------------
    QList<QByteArray> frames() const; // every frame received with a good checksum
    int frameCount() const;
    QList<QByteArray> badFrames() const; // received with a bad checksum
    QByteArray junk() const;             // bytes received outside any frame
    void clearRecord();

    // The frame around command bytes (its own framing, independent of the program's).
    static QByteArray frame(const QByteArray& body);

private:
    using Clock = std::chrono::steady_clock;
    struct Rule {
        Answer answer = Answer::Reply;
        int delayMs = 0;
    };

    void run();
    void take(const QByteArray& bytes);                  // thread: assemble frames
    void answer(const QByteArray& frame);                // thread, lock held
    void follow(const QByteArray& frame);                // thread, lock held: standard, mode
    void schedule(const QByteArray& bytes, int delayMs); // lock held
    void startBroadcastingLocked();                      // lock held
    void wake();

    int master_ = -1;
    int slave_ = -1;
    int wakeFd_ = -1;
    QString slavePath_;
    std::thread thread_;

    mutable std::mutex mutex_;
    bool running_ = false;
    bool hangUp_ = false;
    std::map<int, Rule> rules_; // key address * 256 + code; address 256: any unit
    Rule default_{Answer::Reply, 0};
    QByteArray identity_;
    quint8 videoStatus_ = DefaultVideoStatus;
    bool keepsStandard_ = false;
    QByteArray firmware_;
    int answersLeft_ = -1;            // answers before going silent; -1: no end
    std::map<int, int> drops_;        // by command code: frames to answer before one is not
    std::map<int, QByteArray> noise_; // by command code; -1: every answer
    std::map<int, QByteArray> raw_;   // by command code
    std::map<int, Trigger> triggers_; // by command code
    QList<int> split_;
    int splitGapMs_ = 0;
    bool broadcasting_ = false;
    int broadcastEveryMs_ = DefaultBroadcastEveryMs;
    Clock::time_point nextNotice_;
    int noticesSent_ = 0;
    // By command code: the bytes sent besides the answer, and their delay.
    std::map<int, std::pair<QByteArray, int>> also_;
    std::multimap<Clock::time_point, QByteArray> outbox_;
    QByteArray inbox_; // bytes received, not yet a frame
    QList<QByteArray> frames_;
    QList<QByteArray> badFrames_;
    QByteArray junk_;
};

} // namespace qm::sim
