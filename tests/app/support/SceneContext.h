#pragma once

#include "shell/ApplicationState.h"

#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace QuillonAppTest {

// What the scene's controls read from the main window's context, for an
// engine whose items are made outside a scene (the equaliser graph makes its
// knobs itself): the application state, on the loudspeaker side, and the
// scale factors of 1.
class SceneContext
{
public:
    explicit SceneContext(QQmlEngine& engine)
        : m_appState(nullptr, nullptr)
    {
        m_appState.setInMixerMode(false);
        QQmlContext* context = engine.rootContext();
        context->setContextProperty(QStringLiteral("appState"), &m_appState);
        context->setContextProperty(QStringLiteral("scaleFactor"), 1.0);
        context->setContextProperty(QStringLiteral("fontFactor"), 1.0);
    }

    Vorp::ApplicationState& appState() { return m_appState; }

private:
    Vorp::ApplicationState m_appState;
};

} // namespace QuillonAppTest
