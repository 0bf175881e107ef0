import QtQuick 2.15
import "../CustomControls/NameRefusal.js" as NameRefusal

// A system name: 1 to 20 letters, digits, underscores or blanks; it names the
// system's folder too.
TextInput {
    id: input

    // Why the last typed character was dropped; empty after an edit. The
    // embedding screen shows it under the field.
    property string problem: ""
    // The characters a system name may hold, and how many at most.
    readonly property string allowed: "[\\w ]"
    readonly property int longest: 20

    font.family: "Helvetica"
    clip: true
    validator: RegExpValidator {
        regExp: new RegExp(input.allowed + "{1," + input.longest + "}")
    }
    onTextChanged: problem = ""
    onVisibleChanged: problem = ""
    // The validator drops a character without a word: say why where it is
    // typed ("/" would make a folder of its own, "^" break the mixer's line).
    Keys.onPressed: {
        var refusal = NameRefusal.forCharacter(event.text, new RegExp("^" + input.allowed + "$"), "a system name",
                                               "letters, figures, underscores and spaces only")
        if (refusal.length > 0)
            input.problem = refusal
    }
}
