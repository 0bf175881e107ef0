.pragma library

// Why a name field drops a typed character: its validator drops it without a
// word. Empty for a character the field takes, and for keys that type
// nothing (arrows, erasing, control characters).
function forCharacter(typed, allowed, what, rule) {
    if (!/^[^\x00-\x1f\x7f]$/.test(typed) || allowed.test(typed))
        return ""
    return "\"" + typed + "\" cannot be part of " + what + ": " + rule
}
