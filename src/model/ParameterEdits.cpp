/*
 * Checks and applies edits to the parameter list, in which a record is matched only by its Class
 * and Parameter pair. CheckNewParameter runs the Add dialog's checks in a fixed order. It either
 * refuses with a message or returns the record to add. It converts texts through IntegerOfText and
 * IntegerOfNumber, which throw rather than refuse. DeletableParameters lists the entries whose
 * pair is absent from the system list, tagging each with its position.
 */
#include "ParameterEdits.h"

#include "platform/NumberText.h"
#include "platform/RunTimeError.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

bool samePair(const ParameterRecord& r, qint16 Class, qint16 Parameter) {
    return r.Class == Class && r.Parameter == Parameter;
}

NewParameterVerdict refuse(const char* message) {
    NewParameterVerdict verdict;
    verdict.kind = NewParameterVerdict::Refuse;
    verdict.refusal = QString::fromLatin1(message);
    return verdict;
}

// The range is tested on the unrounded number. So 39.6 passes here, but IntegerOfNumber later
// rounds it to 40.
bool outsideNumberRange(double number) {
    return number < 0 || number >= ParameterNumberLimit;
}

} // namespace

bool HasParameterPair(const QList<ParameterRecord>& list, qint16 Class, qint16 Parameter) {
    return std::any_of(list.begin(), list.end(),
                       [&](const ParameterRecord& r) { return samePair(r, Class, Parameter); });
}

int IndexOfParameterPair(const QList<ParameterRecord>& list, qint16 Class, qint16 Parameter) {
    for (int i = 0; i < list.size(); ++i)
        if (samePair(list[i], Class, Parameter)) return i;
    return -1;
}

// removeIf returns how many entries it removed, which is 0 when the pair is absent.
int RemoveParameter(QList<ParameterRecord>& list, qint16 Class, qint16 Parameter) {
    return static_cast<int>(
        list.removeIf([&](const ParameterRecord& r) { return samePair(r, Class, Parameter); }));
}

QList<ParameterRecord> DeletableParameters(const QList<ParameterRecord>& list,
                                           const QList<ParameterRecord>& system) {
    QList<ParameterRecord> deletable;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const ParameterRecord& entry = list[i];
        if (HasParameterPair(system, entry.Class, entry.Parameter)) continue;
        ParameterRecord record = entry;
        record.Index = static_cast<qint16>(i); // only shown, in the hidden column
        deletable << record;
    }
    return deletable;
}

qint16 IntegerOfNumber(double number) {
    // With the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(number); // halves to the even neighbour
    // The test is written as a negated range so that NaN also fails it and throws Overflow.
    // 32767.5 rounds to 32768 and throws as well.
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        throw RunTimeError(RunTimeError::Overflow, QStringLiteral("Overflow"));
    return static_cast<qint16>(rounded);
}

qint16 IntegerOfText(const QString& text) {
    if (!IsNumeric(text))
        throw RunTimeError(RunTimeError::TypeMismatch, QStringLiteral("Type mismatch"));
    return IntegerOfNumber(Val(text));
}

NewParameterVerdict CheckNewParameter(const NewParameterEntry& entry,
                                      const QList<ParameterRecord>& list,
                                      const RetiredPairCheck& isRetired) {
    const double classNumber = Val(entry.Class);
    if (outsideNumberRange(classNumber))
        return refuse("Inavlid Class input, Enter a number between 0 and 64");
    // The test compares the unrounded number, so only a Class that reads as exactly 25 is refused
    // here.
    if (classNumber == 25) return refuse("Invalid Class input");
    const double parameterNumber = Val(entry.Parameter);
    if (outsideNumberRange(parameterNumber))
        return refuse("Inavlid Parameter input, Enter a number between 0 and 64");

    const qint16 Class = IntegerOfNumber(classNumber);
    // The pair checks convert the parameter's whole text, so this call may throw RunTimeError even
    // though the range check above passed.
    const qint16 pairParameter = IntegerOfText(entry.Parameter);
    if (HasParameterPair(list, Class, pairParameter))
        return refuse("Entry already found in parameters list");
    // isRetired is called only once every earlier check has passed.
    if (isRetired(Class, pairParameter)) return refuse("Entry is invalid, retired parameter");

    NewParameterVerdict verdict;
    verdict.kind = NewParameterVerdict::Add;
    // The value is converted last, so an out-of-range value throws only for an entry that passed
    // every check.
    verdict.record.Value = IntegerOfNumber(Val(entry.Value));
    verdict.record.Description = entry.Description;
    verdict.record.Class = Class;
    verdict.record.Parameter = IntegerOfNumber(parameterNumber);
    return verdict;
}

} // namespace qm
