#include "files/ConfigFileReader.h"

#include "files/ByteCursor.h"
#include "files/ConfigFileFormat.h"
#include "text/Windows1252.h"

namespace qm {

namespace {

using namespace configfile;

QString fileString(ByteCursor& in) {
    return decodeWindows1252(in.counted());
}

class Parser {
public:
    explicit Parser(QByteArrayView file) : file_(file), in_(file) { c().ModelCodes.clear(); }

    ParsedConfigFile run() {
        if (file_.isEmpty()) return std::move(result_);
        if (!header() || !identification() || !configurationStart() || !settings() || !windows() ||
            !parameters())
            return std::move(result_);
        result_.outcome = ReadOutcome::Accepted;
        return std::move(result_);
    }

private:
    ConfigFileContents& c() { return result_.contents; }

    bool refuse(const QString& message, ReadOutcome outcome = ReadOutcome::Refused) {
        result_.outcome = outcome;
        result_.message = message;
        return false;
    }

    // Compared byte by byte: a file that ends inside a matching header is cut short, one
    // that differs is not a configuration file at all.
    bool header() {
        for (qsizetype i = 0; i < FileHeader.size(); ++i) {
            if (i >= file_.size()) return refuse(MayBeCorruptMessage);
            if (file_[i] != FileHeader[i]) return refuse(HeaderCorruptMessage);
        }
        in_.bytes(FileHeader.size());
        return true;
    }

    // The length check keeps the block's end near the file's; a walk that still runs off
    // the end is refused there. Items may run past the block's end: the configuration
    // length follows wherever the walk ends.
    bool identification() {
        const quint32 length = in_.be32();
        if (!in_.ok() || length > quint64(file_.size() - 1)) return refuse(MayBeCorruptMessage);
        const qint64 end = in_.position() + qint64(length);
        while (in_.position() < end) {
            switch (in_.byte()) {
            case ModelListTag:
                if (!modelList()) return false;
                break;
            case ProgramTitleTag:
                c().ProgramTitle = fileString(in_);
                break;
            case ProgramVersionTag:
                c().ProgramVersion = fileString(in_);
                break;
            case SkippedItemTag:
                in_.counted();
                break;
            default: // unknown bytes are passed over one at a time
                break;
            }
            if (!in_.ok()) return refuse(MayBeCorruptMessage);
        }
        return true;
    }

    bool modelList() {
        const quint32 count = in_.be32();
        if (!in_.expect(count, 4)) return refuse(MayBeCorruptMessage);
        bool has7380 = false;
        for (quint32 i = 0; i < count; ++i) {
            const quint32 code = in_.be32();
            c().ModelCodes.append(code);
            has7380 = has7380 || code == Model7380Code;
        }
        return has7380 || refuse(NoModelMessage);
    }

    // The configuration length only guards against a length beyond the file; where the
    // block really ends is found by reading it.
    bool configurationStart() {
        const quint32 length = in_.be32();
        if (!in_.ok() || length > quint64(file_.size() - 1)) return refuse(MayBeCorruptMessage);
        const QByteArrayView version = in_.bytes(4);
        if (!in_.ok()) return refuse(MayBeCorruptMessage);
        const quint8 blockVersion = quint8(version[3]);
        if (blockVersion != 1 && blockVersion != 2) return refuse(HeaderCorruptMessage);
        c().BlockVersion = blockVersion;
        return true;
    }

    bool settings() {
        ConfigFileContents& s = c();
        s.ModeName = fileString(in_);
        s.VideoStandard = fileString(in_);
        s.VitcMode = in_.byte();
        s.CharOn = in_.byte();
        s.InputTimeBits = fileString(in_);
        s.InputUserBits = fileString(in_);
        s.OutputLtcTimeBit = fileString(in_);
        s.OutputLtcUserBit = fileString(in_);
        s.OutputVitc1TimeBit = fileString(in_);
        s.OutputVitc1UserBit = fileString(in_);
        s.Vitc1Line = in_.byte();
        s.Vitc1DupLine = in_.byte();
        s.OutputVitc2TimeBit = fileString(in_);
        s.Vitc2Line = in_.byte();
        s.Vitc2DupLine = in_.byte();
        s.OutputVitc3TimeBit = fileString(in_);
        s.OutputVitc3UserBit = fileString(in_);
        s.Vitc3Line = in_.byte();
        s.Vitc3DupLine = in_.byte();
        s.VitcEnabled = in_.byte();
        s.EncodeDupLines = in_.byte();
        s.SyncLineNumbers = in_.byte();
        s.WhiteFlagEnabled = in_.byte();
        s.WhiteFlagLine = in_.byte();
        s.WindowStyle = fileString(in_);
        s.FontSize = fileString(in_);
        s.SlateDuration = in_.be32();
        s.SlateMode = fileString(in_);
        s.SlatePreview = in_.byte();
        s.WindowMessage = fileString(in_);
        s.DownconverterMode = fileString(in_);
        if (s.BlockVersion >= 2) {
            s.DownconverterProcessingMode = fileString(in_);
            s.HorizontalFilter = fileString(in_);
            s.VerticalFilter = fileString(in_);
            s.SdiProgramOut = fileString(in_);
        }
        return in_.ok() || refuse(MayBeCorruptMessage);
    }

    bool windows() {
        const int version = c().BlockVersion;
        const quint32 count = in_.be32();
        if (count > MaxWindowCount || !in_.expect(count, WindowEntryMinSize(version)))
            return refuse(MayBeCorruptMessage);
        c().Windows.reserve(count);
        for (quint32 i = 0; i < count && in_.ok(); ++i) {
            WindowEntry w;
            w.WindowName = fileString(in_);
            w.DefaultSlateOnOff = in_.byte();
            w.DefaultOnOff = in_.byte();
            w.DefaultFieldOnOff = in_.byte();
            w.DefaultSymbolOnOff = in_.byte();
            if (version >= 2) w.DoubleHeight = in_.byte();
            w.DefaultVertPosn = in_.byte();
            w.DefaultHorPosn = in_.byte();
            if (in_.ok()) c().Windows.append(std::move(w));
        }
        return in_.ok() || refuse(MayBeCorruptMessage);
    }

    bool parameters() {
        const quint32 count = in_.be32();
        if (!in_.expect(count, ParameterEntryMinSize))
            return refuse(ParameterListErrorMessage, ReadOutcome::RefusedInParameterList);
        // A list the file does hold, but longer than any configuration: refused as damaged,
        // as a window list too long is.
        if (count > MaxParameterCount) return refuse(MayBeCorruptMessage);
        c().Parameters.reserve(count);
        for (quint32 i = 0; i < count && in_.ok(); ++i) {
            ParameterRecord p;
            p.Class = in_.byte();
            p.Parameter = in_.byte();
            p.Description = fileString(in_);
            // Only the last two of the four bytes carry the value, a signed 16-bit number.
            const quint32 value = in_.be32();
            p.Value = qint16(quint16(value & 0xFFFF));
            if (in_.ok()) c().Parameters.append(std::move(p));
        }
        return in_.ok() || refuse(ParameterListErrorMessage, ReadOutcome::RefusedInParameterList);
    }

    QByteArrayView file_;
    ByteCursor in_;
    ParsedConfigFile result_;
};

} // namespace

ParsedConfigFile parseConfigFile(QByteArrayView file) {
    return Parser(file).run();
}

} // namespace qm
