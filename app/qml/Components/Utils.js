.pragma library

// Value-to-text conversions of the screens. Every
// argument is a value normalised to 0..1 unless named otherwise; "truncated"
// cuts the fraction towards zero, as the mixer's own display does.

function desqr(a) {
    return 1 - (1 - a) * (1 - a)
}

function vToReverbTime(a) {
    return Math.trunc(300 * Math.pow(8 / 0.3, a))
}

function vToDelayTime(a) {
    if (a === 0)
        return "*DIV*"
    return delayTimeMs(a) + "ms"
}

function percentText(v) {
    return Math.round(v * 100) + "%"
}

// The delay length in ms; 0 stands for the tempo's subdivision instead.
function delayTimeMs(a) {
    return Math.trunc(100 * Math.pow(10, desqr(a)))
}

function vToRoomTime(a) {
    return Math.trunc(100 * Math.pow(10, a))
}

function vToLPF(a) {
    return formatFreq(400 * Math.pow(55.125, a))
}

function vToHPF(a) {
    return formatFreq(20 * Math.pow(250, a))
}

function vToDelayLPF(v) {
    return formatFreq(20 * Math.pow(1102.5, v))
}

function formatFreq(a) {
    if (a < 1000)
        return Math.trunc(a)
    if (a < 10000)
        return addDotZero2(a / 1000) + "k"
    return addDotZero1(precision(a / 1000, 1)) + "k"
}

function addDotZero1(a) {
    var text = String(a)
    return text.indexOf(".") < 0 ? text + ".0" : text
}

function addDotZero2(a) {
    // Two decimal places, cut off rather than rounded; scaling by 100 would
    // move 1.23 below or above through its binary form, so the places are
    // read from the text of the number.
    var text = a.toFixed(10)
    var point = text.indexOf(".")
    return text.substring(0, point + 3)
}

function precision(a, b) {
    var scale = Math.pow(10, b)
    return Math.trunc(a * scale) / scale
}

function strDelayRatio(a) {
    var named = [[1, "1/1"], [2, "2/1"], [0.333, "1/3"], [0.666, "2/3"], [1.333, "4/3"]]
    for (var i = 0; i < named.length; ++i) {
        if (Math.abs(a - named[i][0]) <= 0.01)
            return named[i][1]
    }
    var divisors = [1, 2, 3, 4, 6, 8, 12, 16, 18, 32]
    for (var c = 1; c <= 3; ++c) {
        for (var j = 0; j < divisors.length; ++j) {
            if (Math.abs(a - c / divisors[j]) <= 0.005)
                return c + "/" + divisors[j]
        }
    }
    return addDotZero1(precision(a * 100, 1)) + "%"
}

function vToRatio_De(v) {
    return 1 / v
}

function vToDynRatio(a) {
    var r = vToRatio_De(Math.max(a, 0.00001))
    if (r > 60)
        return "\u221E"
    if (r < 2)
        return r.toFixed(2)
    return r.toFixed(1)
}

function vtoDynAttack(a) {
    return Math.pow(400, desqr(a))
}

function vtoDynRelease(a) {
    return 10 * Math.pow(200, desqr(a))
}

// A loudspeaker input's gain in dB, to the nearest half dB; the knob's
// bottom (-120 dB, which the loudspeaker calls -inf) reads -120.0 dB.
function inputGainText(decibels) {
    var db = Math.round(Math.max(-120, decibels) * 2) / 2
    return (db === 0 ? 0 : db).toFixed(1) + " dB"
}
