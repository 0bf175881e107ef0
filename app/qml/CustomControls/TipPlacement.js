.pragma library

// Where the tip popup goes beside the item it points at: on the side the
// direction names (-90 right of it, 90 left, 180 above, 0 below), or on the
// opposite side when the window has no room there and room on that one,
// with its turned icon level with the item's middle; then kept inside the
// window. Above or below, a tip whose item lies in the right half is flipped
// (icon at its right) so that it reads towards the item; to the left of the
// item it is flipped too, so that the icon is next to the item. The step's
// alignment does not move the tip: centring a tip above or below on the item
// laid it over the item, and aligning it by an edge left a small item's icon
// pointing past it. Positions are whole pixels, as the popup keeps them.
//
// target: {x, y, width, height} in window coordinates; popup: {width,
// height, pointer}, pointer being how far the icon's middle lies from the
// popup's nearer side (half the width when not given); window: {width,
// height}; offset: {x, y}. Returns {x, y, flipped, direction}, direction
// being the side taken, which turns the icon.
function place(target, popup, window, direction, offset) {
    var tw = target.width
    var th = target.height
    var w = popup.width
    var h = popup.height
    var pointer = popup.pointer !== undefined ? popup.pointer : w / 2
    var tx = Math.abs(target.x + offset.x)
    var ty = Math.abs(target.y + offset.y)

    var side = direction
    if (side === 0 && ty + th + h > window.height && ty - h >= 0)
        side = 180
    else if (side === 180 && ty - h < 0 && ty + th + h <= window.height)
        side = 0
    else if (side === -90 && tx + tw + w > window.width && tx - w >= 0)
        side = 90
    else if (side === 90 && tx - w < 0 && tx + tw + w <= window.width)
        side = -90

    var x, y, flipped
    if (side === 0 || side === 180) {
        y = side === 0 ? ty + th : ty - h
        var middle = tx + tw / 2
        flipped = middle > window.width / 2
        x = flipped ? middle + pointer - w : middle - pointer
    } else {
        x = side === 90 ? tx - w : tx + tw
        y = ty + th / 2 - h / 2
        flipped = side === 90
    }

    // Whole pixels, rounded away from the item so that the tip never laps
    // over it.
    x = Math.max(0, Math.min(side === -90 ? Math.ceil(x) : Math.floor(x), Math.floor(window.width - w)))
    y = Math.max(0, Math.min(side === 0 ? Math.ceil(y) : Math.floor(y), Math.floor(window.height - h)))
    return { x: x, y: y, flipped: flipped, direction: side }
}

// Whether an item can be seen: visible, of some size, and not scrolled out
// of a clipping ancestor (a list keeps delegates beyond its edges).
function onScreen(item, root) {
    if (!item || !item.visible || item.width <= 0 || item.height <= 0)
        return false
    var at = item.mapToItem(root, 0, 0)
    for (var p = item.parent; p; p = p.parent) {
        if (!p.clip && p !== root)
            continue
        var box = p.mapToItem(root, 0, 0)
        if (at.x + item.width <= box.x || at.x >= box.x + p.width || at.y + item.height <= box.y
                || at.y >= box.y + p.height)
            return false
        if (p === root)
            break
    }
    return true
}

// The item of that object name that the user can see, looked for
// breadth-first below root (popups included: they live in the window's
// overlay); null when none is on screen.
function findShown(root, name) {
    if (!root || name.length === 0)
        return null
    var queue = [root]
    for (var head = 0; head < queue.length; ++head) {
        var item = queue[head]
        if (item.objectName === name && onScreen(item, root))
            return item
        if (!item.visible)
            continue
        var children = item.children
        for (var i = 0; i < children.length; ++i)
            queue.push(children[i])
    }
    return null
}
