// Fuzzes the configuration file reader. Beyond "no crash, no sanitizer report" it checks
// that every refusal carries one of the reader's messages, and that whatever the reader
// accepts the writer can write again and the reader reads back unchanged.
#include "files/ConfigFileFormat.h"
#include "files/ConfigFileReader.h"
#include "files/ConfigFileWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace qm;

namespace {

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "config file fuzz target: %s\n", what);
    std::abort();
}

bool isReaderMessage(const QString& message) {
    using namespace configfile;
    return message == HeaderCorruptMessage || message == MayBeCorruptMessage ||
           message == NoModelMessage;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView file(reinterpret_cast<const char*>(data), qsizetype(size));
    const ParsedConfigFile parsed = parseConfigFile(file);

    switch (parsed.outcome) {
    case ReadOutcome::Empty:
        require(size == 0 && parsed.message.isEmpty(), "only a file of 0 bytes is empty");
        return 0;
    case ReadOutcome::Refused:
        require(isReaderMessage(parsed.message), "refusal without its message");
        return 0;
    case ReadOutcome::RefusedInParameterList:
        require(parsed.message == configfile::ParameterListErrorMessage,
                "parameter list failure without its message");
        return 0;
    case ReadOutcome::Accepted:
        break;
    }
    require(parsed.message.isEmpty(), "accepted with a message");

    const EncodedConfigFile written = encodeConfigFile(parsed.contents);
    require(written.ok(), "the writer refuses what the reader accepted");
    const ParsedConfigFile reread = parseConfigFile(written.bytes);
    require(reread.outcome == ReadOutcome::Accepted, "the reader refuses what the writer wrote");

    // The writer always writes block version 2 and the one 7380 model code.
    ConfigFileContents expected = parsed.contents;
    expected.BlockVersion = configfile::WrittenBlockVersion;
    expected.ModelCodes = {Model7380Code};
    require(reread.contents == expected, "write then read changed the configuration");
    return 0;
}
