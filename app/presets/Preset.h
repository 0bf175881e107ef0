#pragma once

#include <QtCore/QObject>

namespace Vorp {

// A channel's or an effect's preset list and recall. Declared early so the
// channel models can hold theirs; it holds nothing yet.
class Preset : public QObject
{
    Q_OBJECT

public:
    explicit Preset(QObject* parent = nullptr);
};

// The preset of an effect return. Declared early, like Preset.
class PresetFx : public Preset
{
    Q_OBJECT

public:
    explicit PresetFx(QObject* parent = nullptr);
};

} // namespace Vorp
