/*
 * Assembles key lists from small helpers, turns each list into JSON text and stores it under its
 * type tag. The helpers return plain string lists that build() joins with +, so the order of the
 * pieces is the order of the keys in the text. The table is made on the first call of all() and
 * kept from then on; text() reads from it. A key added to a shared list reaches each type that
 * uses the list, as with dynaux and dynch.
 */
#include "PresetTemplates.h"

#include <QtCore/QStringList>

namespace Vorp {

namespace {

QStringList withPrefix(const QString& prefix, const QStringList& names)
{
    QStringList keys;
    for (const QString& name : names)
        keys.append(prefix + name);
    return keys;
}

// Twelve keys, from .eq.b1.freq to .eq.b4.gain: arg() fills in the band number and the trailing
// dot joins the name.
QStringList eqBands()
{
    QStringList keys;
    for (int band = 1; band <= 4; ++band)
        keys += withPrefix(QStringLiteral(".eq.b%1.").arg(band), { "freq", "q", "gain" });
    return keys;
}

// Left then right peak of each of the 31 graphic bands.
QStringList stereoPeaks()
{
    QStringList keys;
    for (int n = 0; n <= 30; ++n)
        keys << QStringLiteral(".eq.peak.l.%1").arg(n) << QStringLiteral(".eq.peak.r.%1").arg(n);
    return keys;
}

// Both ends count: 1 and 6 give six keys. A first number above the last gives an empty list.
QStringList numbered(const QString& prefix, int first, int last)
{
    QStringList keys;
    for (int n = first; n <= last; ++n)
        keys.append(prefix + QString::number(n));
    return keys;
}

// Keys are written as they come, with no JSON escaping and no check for duplicates, so a list must
// hold plain names, each of them once. An empty list gives {}.
QByteArray templateText(const QStringList& keys)
{
    QByteArray text = "{";
    for (const QString& key : keys) {
        // Before the first key the text holds just the opening brace; a size above 1 means a key
        // is already there and needs a comma after it.
        if (text.size() > 1)
            text += ',';
        text += '"' + key.toUtf8() + "\":" + (key == QLatin1String(".eq.lpf.freq") ? "1.0" : "null");
    }
    return text + '}';
}

QHash<QString, QByteArray> build()
{
    const QStringList dynamics = withPrefix(
        QStringLiteral(".dyn."), { "bypass", "threshold", "ratio", "softknee", "attack", "outgain", "release" });
    const QStringList gate
        = withPrefix(QStringLiteral(".gate."), { "bypass", "thresh", "depth", "attack", "hold", "release" });
    // No bypass here: dynm takes these six names once per side and adds a single .dyn.linked, 13
    // keys in all.
    const QStringList stereoDynamics = QStringList { "threshold", "ratio", "softknee", "attack", "release", "outgain" };
    const QStringList effect = numbered(QStringLiteral(".par"), 1, 6);

    // These keys have no leading dot, unlike the channel, equaliser and effect keys.
    QStringList ux { "drawRate", "disableRetina", "disableScaling", "disableShadows", "disableVUghost", "disableVUpeak",
        "patterned", "lanes", "mediaFirst", "disableVUs", "disableVUs2", "pinSlideOut", "pinSlideOutX", "kinetic",
        "oneFingerScroll", "dimVUs", "vuquantise", "currentViewGroup", "nudge", "lang", "sync", "sync_id",
        "master_pass", "masterLock", "moremeportrait", "f1func", "f2func", "viewGroups", "me", "meout", "perm_name",
        "perm_lock" };
    ux += numbered(QStringLiteral("perm_aux"), 1, 16);
    ux += QStringList { "perm_mvol", "perm_mfx", "perm_shows", "perm_media", "perm_patching", "perm_config" };

    QHash<QString, QByteArray> templates;
    templates.insert(QStringLiteral("ch"),
        templateText(
            withPrefix(QStringLiteral(".eq."),
                { "linked", "bypass", "prname", "prmod", "easy", "bass", "mid", "treble", "lpf.freq", "hpf.freq" })
            + eqBands()
            + withPrefix(
                QStringLiteral(".dyn."), { "threshold", "gain", "ratio", "softknee", "attack", "outgain", "release" })
            + withPrefix(
                QStringLiteral(".gate."), { "enabled", "bypass", "thresh", "attack", "hold", "release", "depth" })));
    templates.insert(QStringLiteral("chm"),
        templateText(withPrefix(QStringLiteral(".dyn."),
                         { "threshold", "gain", "ratio", "softknee", "attack", "outgain", "release", "prname" })
            + withPrefix(QStringLiteral(".zvf."),
                { "enabled", "fmode", "cmode", "numtotal", "numfixed", "logic", "livelift", "sensitivity" })
            + withPrefix(QStringLiteral(".eq."), { "linked", "bypass", "prname", "prmod" })
            + QStringList { QStringLiteral(".tempo") }
            + withPrefix(QStringLiteral(".gate."),
                { "enabled", "bypass", "thresh", "attack", "hold", "release", "depth", "prname", "prmod" })
            + stereoPeaks()));
    // An object without keys, which differs from the empty text that text() gives for an unknown
    // type.
    templates.insert(QStringLiteral("data"), "{}");
    templates.insert(QStringLiteral("mdx"),
        templateText(
            withPrefix(QStringLiteral(".mordax."), { "amp", "bass", "cab", "gain", "level", "mid", "treble" })));
    templates.insert(QStringLiteral("dynaux"), templateText(dynamics));
    templates.insert(QStringLiteral("dynch"), templateText(dynamics));
    templates.insert(QStringLiteral("dynm"),
        templateText(QStringList { QStringLiteral(".dyn.linked") }
            + withPrefix(QStringLiteral(".dyn.l."), stereoDynamics)
            + withPrefix(QStringLiteral(".dyn.r."), stereoDynamics)));
    templates.insert(QStringLiteral("eqaux"), templateText(numbered(QStringLiteral(".eq.peak."), 0, 30)));
    templates.insert(QStringLiteral("eqch"),
        templateText(withPrefix(QStringLiteral(".eq."),
                         { "linked", "bypass", "prname", "prmod", "easy", "lpf.freq", "hpf.freq" })
            + eqBands() + withPrefix(QStringLiteral(".deesser."), { "enabled", "freq", "threshold", "ratio" })));
    templates.insert(QStringLiteral("eqm"),
        templateText(withPrefix(QStringLiteral(".eq."), { "linked", "bypass" }) + stereoPeaks()));
    // The four effect types differ only in their tag: each gets .par1 to .par6.
    for (const char* type : { "fxcho", "fxdel", "fxrev", "fxroom" })
        templates.insert(QString::fromLatin1(type), templateText(effect));
    templates.insert(QStringLiteral("gateaux"), templateText(gate));
    templates.insert(QStringLiteral("gatech"), templateText(gate));
    templates.insert(QStringLiteral("ux"), templateText(ux));
    return templates;
}

} // namespace

const QHash<QString, QByteArray>& PresetTemplates::all()
{
    // Filled during the first call and const afterwards, so callers may keep the returned
    // reference while the program runs.
    static const QHash<QString, QByteArray> templates = build();
    return templates;
}

QByteArray PresetTemplates::text(const QString& type)
{
    // value() returns an empty byte array for an unknown tag and adds no entry to the table.
    return all().value(type);
}

} // namespace Vorp
