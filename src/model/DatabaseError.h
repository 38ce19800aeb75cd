#pragma once

#include <QString>
#include <stdexcept>

namespace qm {

// A failure to open the reference database, one of its tables or its query. Carries the
// number and description the operator sees in "DataBase Error..." and similar messages.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number),
          description_(description) {}

    int number() const { return number_; }
    QString description() const { return description_; }

    // The numbers a Jet engine gives for these failures, so messages read as operators know them.
    static constexpr int FileNotFound = 3024;
    static constexpr int UnrecognizedFormat = 3343;
    static constexpr int TableNotFound = 3078;

private:
    int number_;
    QString description_;
};

} // namespace qm
