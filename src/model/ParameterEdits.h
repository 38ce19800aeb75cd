#pragma once

#include "Records.h"

#include <QList>
#include <QString>
#include <functional>

// The edits of the parameter list behind the Add New Parameter and Delete Parameter dialogs,
// as plain functions over lists of records. A parameter is identified by its pair of class
// and parameter number; description and value play no part in a comparison.

namespace qm {

// The dialog accepts class and parameter numbers 0 to 39, the range the reference data
// uses; its refusal messages keep their wording ("between 0 and 64").
inline constexpr int ParameterNumberLimit = 40;

// True when an entry of `list` has this class and this parameter number. Every entry counts,
// those of the classes the grid hides (1 and 25) too.
bool HasParameterPair(const QList<ParameterRecord>& list, qint16 Class, qint16 Parameter);

// The position of the first entry with this pair; -1 when there is none.
int IndexOfParameterPair(const QList<ParameterRecord>& list, qint16 Class, qint16 Parameter);

// Removes every entry with this pair, keeping the others in their order; returns how many
// were removed.
int RemoveParameter(QList<ParameterRecord>& list, qint16 Class, qint16 Parameter);

// The entries of `list` that are not system parameters (no row of `system` has their pair),
// in list order, each with `Index` set to its position in `list`.
QList<ParameterRecord> DeletableParameters(const QList<ParameterRecord>& list,
                                           const QList<ParameterRecord>& system);

// A whole text converted to a qint16: blanks around it aside it must be one number
// (else "13 Type mismatch", an empty text too), rounded half to even, within -32768 to 32767
// (else "6 Overflow"). Throws RunTimeError.
qint16 IntegerOfText(const QString& text);

// A number converted to a qint16, rounded half to even; "6 Overflow" when it does not
// fit. Throws RunTimeError.
qint16 IntegerOfNumber(double number);

// The four boxes of the Add New Parameter dialog, as typed.
struct NewParameterEntry {
    QString Class;
    QString Parameter;
    QString Description;
    QString Value;
};

// What Update's checks decided: add `record`, or refuse with the message `refusal`.
struct NewParameterVerdict {
    enum Kind { Add, Refuse } kind = Refuse;
    QString refusal;
    ParameterRecord record;
};

// Whether a pair is retired. A check that cannot read its table reports that itself and
// answers false, so the entry is added.
using RetiredPairCheck = std::function<bool(qint16 Class, qint16 Parameter)>;

// Update's checks, in their order: class range, class 25, parameter range, a pair already in
// `list`, a retired pair (asked only when the earlier checks pass); then the value is read.
// Class and parameter are read as the number their text starts with (empty: 0); for the two
// pair checks the parameter's whole text is converted instead; the value is the number its
// text starts with. A conversion that fails throws RunTimeError ("13 Type mismatch" for an
// empty or non-numeric parameter, "6 Overflow" for a value outside 16 bits).
NewParameterVerdict CheckNewParameter(const NewParameterEntry& entry,
                                      const QList<ParameterRecord>& list,
                                      const RetiredPairCheck& isRetired);

} // namespace qm
