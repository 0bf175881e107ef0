#pragma once

#include <QtCore/QObject>

namespace Vorp {

// The parametric equaliser of a loudspeaker (kind 4), a mixer channel (kind
// 1) or a graph of its own (no kind). Declared early for the models that
// hold one: so far it keeps only its kind.
class EqModel : public QObject
{
    Q_OBJECT

public:
    explicit EqModel(QObject* parent = nullptr);
    EqModel(int kind, QObject* parent);

    int eqKind() const { return m_eqKind; }

private:
    int m_eqKind = 0;
};

} // namespace Vorp
