/*
 * Builds a configuration file's bytes from its contents, in the layout parseConfigFile takes
 * apart. The layout is the fixed header, then a length-prefixed identification block, then a
 * length-prefixed configuration block holding the settings, the window list and the parameter
 * list. One Encoder collects every byte, and the encode functions call it in file order. Each
 * range-checked append names its field through a lambda, which runs only when the value is
 * refused. After the first refusal every later call does nothing, so the result is either the
 * whole file or that first reason.
 */
#include "files/ConfigFileWriter.h"

#include "text/Windows1252.h"

namespace qm {

namespace {

using namespace configfile;

// "Ω" (U+03A9), a character outside the 16-bit range taken whole from its surrogate pair.
QString describeCharacterAt(const QString& text, qsizetype at) {
    // A surrogate pair counts as one character only when its low half follows; a lone high
    // surrogate, or one at the end of the text, is described by itself.
    const qsizetype length =
        text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
    const QStringView character = QStringView(text).sliced(at, length);
    // Example: Ω gives 0x3A9, printed as "3a9", upper-cased to "3A9" and padded to "03A9"; a code
    // above U+FFFF such as U+1F600 already has five digits and is not padded.
    const char32_t code = length == 2 ? QChar::surrogateToUcs4(character[0], character[1])
                                      : char32_t(character[0].unicode());
    return QStringLiteral("\"%1\" (U+%2)")
        .arg(character, QString::number(quint32(code), 16).toUpper().rightJustified(4, u'0'));
}

// Appends fields in file order. The first field that does not fit stops the build: every
// later append does nothing and the first reason is kept.
class Encoder {
public:
    // The size only sets the reserve; appends grow the array past it when needed.
    explicit Encoder(qsizetype expectedSize) { out_.reserve(expectedSize); }

    // A byte that cannot be out of range (a check box value, a tag).
    void byte(quint8 value) {
        if (!failed()) out_.append(char(value));
    }

    // Field names are built only for the message of a refusal: a file holds many thousands.
    template <class Name> void byte(qint64 value, const Name& field) {
        if (failed()) return;
        // Example: 255 is written as FF, while 256 and -1 are refused with the field's name.
        if (value < 0 || value > 255)
            return fail(
                QStringLiteral("%1: %2 does not fit in a byte (0 to 255)").arg(field()).arg(value));
        out_.append(char(value));
    }

    void be32(quint32 value) {
        if (failed()) return;
        // Big-endian, most significant byte first: 0x00012C0A goes out as 00 01 2C 0A.
        const char digits[4] = {char(value >> 24), char(value >> 16), char(value >> 8),
                                char(value)};
        out_.append(digits, 4);
    }

    // Counts and text lengths take the same four big-endian bytes as any other 32-bit field.
    void count(qsizetype value) { be32(quint32(value)); }

    // A list's count, refused beyond the most a configuration holds: the reader refuses such
    // a file, so saving it would leave a file the program cannot open again.
    void listCount(qsizetype value, quint32 most, const char* list) {
        if (failed()) return;
        // A count equal to the limit is written; one more is refused.
        if (value > qsizetype(most))
            return fail(QStringLiteral("%1: %2 entries, more than the %3 a configuration holds")
                            .arg(QString::fromLatin1(list))
                            .arg(value)
                            .arg(most));
        count(value);
    }

    void slateDuration(qint64 frames) {
        if (failed()) return;
        // The duration fills all four bytes unsigned, so 0 to 4294967295 frames fit and -1 is
        // refused.
        if (frames < 0 || frames > qint64(0xFFFFFFFF))
            return fail(QStringLiteral("Slate duration: %1 frames cannot be stored").arg(frames));
        be32(quint32(frames));
    }

    template <class Name> void fileString(const QString& text, const Name& field) {
        if (failed()) return;
        const std::optional<QByteArray> bytes = encodeWindows1252(text);
        if (!bytes)
            return fail(
                QStringLiteral("%1: the character %2 cannot be stored in a configuration "
                               "file")
                    .arg(field(), describeCharacterAt(text, firstUnencodableWindows1252(text))));
        // The length before the text counts encoded bytes, not characters, as the reader's counted
        // read expects.
        count(bytes->size());
        out_.append(*bytes);
    }

    // The 16-bit pattern in the last two of four bytes: -1 is 00 00 FF FF.
    void parameterValue(qint16 value) {
        if (failed()) return;
        // Example: 300 becomes 00 00 01 2C; the reader keeps the low 16 bits as a signed value, so
        // negative values come back unchanged.
        const quint16 pattern = quint16(value);
        const char bytes[4] = {0, 0, char(pattern >> 8), char(pattern)};
        out_.append(bytes, 4);
    }

    void raw(QByteArrayView bytes) {
        if (!failed()) out_.append(bytes);
    }

    // A block starts with room for its length, which closeBlock fills in.
    qsizetype openBlock() {
        // After a failure be32 writes nothing, and closeBlock also does nothing, so the returned
        // offset is never used then.
        const qsizetype at = out_.size();
        be32(0);
        return at;
    }

    void closeBlock(qsizetype at) {
        if (failed()) return;
        // The length leaves out its own four bytes: a block opened at offset 10 and closed at size
        // 50 gets 36.
        const quint32 length = quint32(out_.size() - at - 4);
        for (int i = 0; i < 4; ++i)
            out_[at + i] = char(length >> (8 * (3 - i)));
    }

    // The whole file, refused beyond the most a configuration file holds: the open refuses
    // such a file as damaged before reading it.
    void fileSize(qint64 most) {
        // A file exactly at the limit is accepted.
        if (failed() || out_.size() <= most) return;
        fail(QStringLiteral("The file would be %1 bytes, more than the %2 a configuration file "
                            "holds")
                 .arg(out_.size())
                 .arg(most));
    }

    bool failed() const { return refusal_.has_value(); }
    EncodedConfigFile result() {
        // A refused build returns no bytes at all, whatever was appended before the refusal.
        if (failed()) return {{}, refusal_};
        return {std::move(out_), std::nullopt};
    }

private:
    // Every caller checks failed() before calling this, so only the first refusal is ever stored.
    void fail(const QString& detail) { refusal_ = WriteRefusal{SaveFailedMessage, detail}; }

    QByteArray out_;
    std::optional<WriteRefusal> refusal_;
};

// The lambda builds the field's name only when a refusal calls it.
auto named(const char* name) {
    return [name] { return QString::fromLatin1(name); };
}

auto windowField(qsizetype row, const WindowEntry& window, const char* what) {
    // The window is captured by reference, so the lambda must run while the entry still lives, as
    // it does within encodeWindow; rows are counted from 0 in the message.
    return [=, &window] {
        return QStringLiteral("Window %1 (\"%2\") %3")
            .arg(row)
            .arg(window.WindowName, QString::fromLatin1(what));
    };
}

auto parameterField(qsizetype entry, const ParameterRecord& parameter, const char* what) {
    return [=, &parameter] {
        return QStringLiteral("Parameter %1 (\"%2\") %3")
            .arg(entry)
            .arg(parameter.Description, QString::fromLatin1(what));
    };
}

// A window entry takes 11 bytes besides its name (a 4-byte length and seven single bytes), and a
// parameter takes 10 (class, number, a 4-byte length and the 4-byte value); the 512 stands for the
// rest.
qsizetype expectedSize(const ConfigFileContents& c) {
    qsizetype size = 512;
    for (const WindowEntry& w : c.Windows)
        size += 11 + w.WindowName.size();
    for (const ParameterRecord& p : c.Parameters)
        size += 10 + p.Description.size();
    return size;
}

void encodeIdentification(Encoder& e, const ConfigFileContents& c) {
    // The model list always holds exactly one code, the one the reader refuses a file without; the
    // block's length is filled in at the end.
    const qsizetype at = e.openBlock();
    e.byte(ModelListTag);
    e.be32(1);
    e.be32(Model7380Code);
    e.byte(ProgramTitleTag);
    e.fileString(c.ProgramTitle, named("Program title"));
    e.byte(ProgramVersionTag);
    e.fileString(c.ProgramVersion, named("Program version"));
    e.closeBlock(at);
}

void encodeWindow(Encoder& e, qsizetype row, const WindowEntry& w) {
    e.fileString(w.WindowName, windowField(row, w, "name"));
    e.byte(w.DefaultSlateOnOff);
    e.byte(w.DefaultOnOff);
    e.byte(w.DefaultFieldOnOff);
    e.byte(w.DefaultSymbolOnOff);
    e.byte(w.DoubleHeight);
    e.byte(w.DefaultVertPosn, windowField(row, w, "vertical position"));
    e.byte(w.DefaultHorPosn, windowField(row, w, "horizontal position"));
}

void encodeParameter(Encoder& e, qsizetype entry, const ParameterRecord& p) {
    e.byte(p.Class, parameterField(entry, p, "class"));
    e.byte(p.Parameter, parameterField(entry, p, "number"));
    e.fileString(p.Description, parameterField(entry, p, "description"));
    e.parameterValue(p.Value);
}

void encodeConfiguration(Encoder& e, const ConfigFileContents& c, ConfigFileLimits limits) {
    const qsizetype at = e.openBlock();
    // The block version goes out as four bytes; the reader checks only the last of them and
    // accepts 1 or 2.
    e.be32(WrittenBlockVersion);
    e.fileString(c.ModeName, named("Operating mode"));
    e.fileString(c.VideoStandard, named("Video Standard"));
    e.byte(c.VitcMode);
    e.byte(c.CharOn);
    e.fileString(c.InputTimeBits, named("Input Time Bits"));
    e.fileString(c.InputUserBits, named("Input User Bits"));
    e.fileString(c.OutputLtcTimeBit, named("Output LTC Time Bit"));
    e.fileString(c.OutputLtcUserBit, named("Output LTC User Bit"));
    e.fileString(c.OutputVitc1TimeBit, named("Output VITC1 Time Bit"));
    e.fileString(c.OutputVitc1UserBit, named("Output VITC1 User Bit"));
    e.byte(c.Vitc1Line, named("VITC1 line"));
    e.byte(c.Vitc1DupLine, named("VITC1 duplicate line"));
    e.fileString(c.OutputVitc2TimeBit, named("Output VITC2 Time Bit"));
    e.byte(c.Vitc2Line, named("VITC2 line"));
    e.byte(c.Vitc2DupLine, named("VITC2 duplicate line"));
    e.fileString(c.OutputVitc3TimeBit, named("Output VITC3 Time Bit"));
    e.fileString(c.OutputVitc3UserBit, named("Output VITC3 User Bit"));
    e.byte(c.Vitc3Line, named("VITC3 line"));
    e.byte(c.Vitc3DupLine, named("VITC3 duplicate line"));
    e.byte(c.VitcEnabled);
    e.byte(c.EncodeDupLines);
    e.byte(c.SyncLineNumbers);
    e.byte(c.WhiteFlagEnabled);
    e.byte(c.WhiteFlagLine, named("White flag line"));
    e.fileString(c.WindowStyle, named("Window Style"));
    e.fileString(c.FontSize, named("Font Size"));
    e.slateDuration(c.SlateDuration);
    e.fileString(c.SlateMode, named("Slate Mode"));
    e.byte(c.SlatePreview);
    e.fileString(c.WindowMessage, named("Window message"));
    e.fileString(c.DownconverterMode, named("Downconverter Mode"));
    // These four fields are written whatever the version; the reader reads them only when the
    // block version is 2 or more.
    e.fileString(c.DownconverterProcessingMode, named("Downconverter Processing Mode"));
    e.fileString(c.HorizontalFilter, named("Horizontal Filter"));
    e.fileString(c.VerticalFilter, named("Vertical Filter"));
    e.fileString(c.SdiProgramOut, named("SDI Program Out"));

    // Both lists lie inside the configuration block, so its length covers them; the loops stop at
    // a refusal instead of encoding entries that would be dropped.
    e.listCount(c.Windows.size(), limits.windows, "Windows");
    for (qsizetype i = 0; i < c.Windows.size() && !e.failed(); ++i)
        encodeWindow(e, i, c.Windows[i]);
    e.listCount(c.Parameters.size(), limits.parameters, "Parameters");
    for (qsizetype i = 0; i < c.Parameters.size() && !e.failed(); ++i)
        encodeParameter(e, i, c.Parameters[i]);
    e.closeBlock(at);
}

} // namespace

EncodedConfigFile encodeConfigFile(const ConfigFileContents& contents, ConfigFileLimits limits) {
    Encoder e(expectedSize(contents));
    e.raw(FileHeader);
    encodeIdentification(e, contents);
    encodeConfiguration(e, contents, limits);
    // The size limit can be checked only once every byte is appended.
    e.fileSize(limits.fileBytes);
    return e.result();
}

QString programVersionText(int major, int minor, int revision) {
    // Example: 2, 10 and 0 give "2.10.0".
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}

} // namespace qm
