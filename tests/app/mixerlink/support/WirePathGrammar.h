#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace MixerLinkTest {

// An independent check of the setting lines an application sends a mixer:
// every "SETD^"/"SETS^" line must name a path of the mixer's protocol, with
// indexes the model has, and use SETS exactly for its text parameters.
// Written from the protocol's description alone, without the application's
// own path tables, so that a wrong path the application makes up fails here.
class WirePathGrammar
{
public:
    // "wm12", "wm16" or "wm24".
    explicit WirePathGrammar(const QByteArray& modelWord);

    // Empty for a well-formed setting line or any other line; otherwise why
    // the line is wrong.
    QString fault(const QByteArray& line) const;

private:
    int m_inputs = 0;
    int m_aux = 0;
    int m_returns = 0;
};

} // namespace MixerLinkTest
