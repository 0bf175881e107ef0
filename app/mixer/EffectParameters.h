#pragma once

#include "mixerlink/MixerValueTable.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

class QObject;

namespace Vorp {

// An effect's parameters as its models hold them (the slot models and the
// effect returns), each read from its description in MixerValueTable: the
// property, the line that sets it and the word the mixer reports it by.
namespace EffectParameters {

// The line setting an effect's property in a slot: "SETD^f." slot "." word
// "^" value, written as the table says. Empty for a property no effect has.
QByteArray line(int slot, const char* property, double value);
// A parameter the mixer reported, applied to the model's property as a
// report (its setter with fromDevice); false for a word the effect does not
// have.
bool apply(QObject* model, MixerEffect effect, const QString& word, double value);
// The effect's properties in the order of their words: the rows of its
// settings.
QStringList properties(MixerEffect effect);

} // namespace EffectParameters

} // namespace Vorp
