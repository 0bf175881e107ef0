import QtQuick 2.15

// The compact view: every channel as a narrow tile, flowing over rows, so
// that the whole mixer can be watched and muted on one screen. In aux-send
// mode the tiles show the sends to the selected aux bus.
Flickable {
    id: view

    property alias flow: flow

    clip: true
    contentWidth: width
    contentHeight: flow.height
    boundsBehavior: Flickable.StopAtBounds

    Flow {
        id: flow
        objectName: "miniFlow"
        width: view.width
        spacing: 10 * scaleFactor

        Repeater {
            objectName: "miniChannels"
            // Only while shown, and only a list model: the aux-send list may not be one yet.
            model: !view.visible ? null
                   : mixerModel.auxSendMode ? (auxSendModel && auxSendModel.rowCount !== undefined ? auxSendModel : null)
                                            : mixerModel
            delegate: MiniModeCommonDelegate {}
        }
    }
}
