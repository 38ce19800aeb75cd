#pragma once

#include <QString>
#include <stdexcept>

// A run-time failure of a procedure, with the number and description that the nearest
// handler entry reports ("6  Overflow"): a calculation or a control array out of its range,
// or the reference database, one of its tables or its query failing to open.

namespace qm {

class RunTimeError : public std::runtime_error {
public:
    RunTimeError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number),
          description_(description) {}

    int number() const { return number_; }
    QString description() const { return description_; }

    // The numbers operators know for these failures.
    static constexpr int Overflow = 6;
    static constexpr int SubscriptOutOfRange = 9;
    static constexpr int TypeMismatch = 13;
    static constexpr int InternalError = 51;
    // The database engine's numbers, so database messages read as operators know them.
    static constexpr int FileNotFound = 3024;
    static constexpr int UnrecognizedFormat = 3343;
    static constexpr int TableNotFound = 3078;

private:
    int number_;
    QString description_;
};

} // namespace qm
