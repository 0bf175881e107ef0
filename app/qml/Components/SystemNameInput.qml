import QtQuick 2.15

// A system name: 1 to 20 letters, digits, underscores or blanks; it names the
// system's folder too.
TextInput {
    font.family: "Helvetica"
    clip: true
    validator: RegExpValidator {
        regExp: /[\w ]{1,20}/
    }
}
