#pragma once

#include <QValidator>

// A text box's filter for texts that are kept as single-byte Windows-1252 codes (the
// configuration file's texts): a character without a code in that code page is refused as
// it is typed or pasted, the others are taken. Texts written from code are not filtered.

namespace qm {

class CodePageValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};

} // namespace qm
