#pragma once

#include <QtCore/QObject>

namespace Vorp {

// The graphic equaliser of the mixer's output. So far only the object the
// root model makes and hands out; no bands yet.
class GraphicEQModel : public QObject
{
    Q_OBJECT

public:
    explicit GraphicEQModel(QObject* parent = nullptr);
};

} // namespace Vorp
