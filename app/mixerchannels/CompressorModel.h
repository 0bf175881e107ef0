#pragma once

#include <QtCore/QObject>

namespace Vorp {

// The compressor and gate values and dynamics meters of one mixer channel.
// Declared early for the channel models and the application state.
class CompressorModel : public QObject
{
    Q_OBJECT

public:
    explicit CompressorModel(QObject* parent = nullptr);
};

} // namespace Vorp
