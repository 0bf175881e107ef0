/*
 * Holds the Lua start-up text of the script host and hands it out as a view. Running the text
 * fills the KDN table, whose metatables map method names to host functions and whose Call
 * functions find an instance by id and forward to its method. It ends by returning two tables, the
 * globals of class scripts and then the sandbox. The host functions have to be registered before
 * the text runs, since their values are copied into tables at that moment.
 */
#include "scripting/GlobalScript.h"

namespace TQ2 {

namespace {

// An object looks up a method in its class and then in KDN.ObjectMetatable, because each class is
// its own __index and has that table as metatable. Adding a known class id returns nil and keeps
// the first class. GetObjectFunctions must keep its order of results, which
// ObjectScript::onResults reads by position. KDN.Print stops at the first nil, so print("a", nil,
// "b") writes "a". The sandbox is filled last so that it copies the replaced print. Class scripts
// write into classGlobals and read through it into the sandbox, so their globals do not land in
// the sandbox table.
const char text[] = R"lua(-- Runs with the full globals; code from device descriptions sees only the
-- sandboxed globals built at the end.
KDN = {}
KDN.NumObjectClasses = 0
KDN.NumDeviceAbstractionClasses = 0
KDN.NumObjects = 0
KDN.NumDeviceAbstractions = 0

function KDN.Print(...)
    local parts = {}
    for index = 1, select("#", ...) do
        local value = select(index, ...)
        if value == nil then
            break
        end
        parts[#parts + 1] = tostring(value)
    end
    Cprint(table.concat(parts))
end
print = KDN.Print

KDN.ObjectMetatable = {
    setSv = CsetSv,
    enableSv = CenableSv,
    getSv = CgetSv,
    setParameter = CsetParameter,
    getParameter = CgetParameter,
    startSensorRead = CstartSensorRead,
    bind = Cbind,
}
KDN.ObjectMetatable.__index = KDN.ObjectMetatable

-- The three controls name functions the host does not offer.
KDN.DeviceAbstractionMetatable = {
    createByteControl = CcreateByteControl,
    createFloatControl = CcreateFloatControl,
    setFloatCoeff = CsetFloatCoeff,
    get = CgetParameter,
}
KDN.DeviceAbstractionMetatable.__index = KDN.DeviceAbstractionMetatable

KDN.ObjectClasses = {}
KDN.DeviceAbstractionClasses = {}
KDN.ObjectInstances = {}
KDN.DeviceAbstractionInstances = {}

local function addClass(classes, counter, metatable, classID)
    if classes[classID] ~= nil then
        return
    end
    local class = setmetatable({}, metatable)
    class.__index = class
    classes[classID] = class
    KDN[counter] = KDN[counter] + 1
    return class
end

function KDN.AddObjectClass(classID)
    return addClass(KDN.ObjectClasses, "NumObjectClasses", KDN.ObjectMetatable, classID)
end

function KDN.AddDeviceAbstractionClass(classID)
    return addClass(KDN.DeviceAbstractionClasses, "NumDeviceAbstractionClasses", KDN.DeviceAbstractionMetatable,
        classID)
end

local function addObject(objectID, metatable)
    local object = setmetatable({ id = objectID, events = {} }, metatable)
    KDN.ObjectInstances[objectID] = object
    KDN.NumObjects = KDN.NumObjects + 1
    return object
end

function KDN.AddObject(classID, objectID)
    return addObject(objectID, KDN.ObjectMetatable)
end

function KDN.AddScriptedObject(classID, objectID)
    return addObject(objectID, KDN.ObjectClasses[classID])
end

function KDN.RemoveObject(objectID)
    KDN.ObjectInstances[objectID] = nil
    KDN.NumObjects = KDN.NumObjects - 1
end

function KDN.AddScriptedDeviceAbstraction(classID, ccID)
    local abstraction = setmetatable({ id = ccID }, KDN.DeviceAbstractionClasses[classID])
    KDN.DeviceAbstractionInstances[ccID] = abstraction
    KDN.NumDeviceAbstractions = KDN.NumDeviceAbstractions + 1
    return abstraction
end

function KDN.RemoveScriptedDeviceAbstraction(ccID)
    KDN.DeviceAbstractionInstances[ccID] = nil
    KDN.NumDeviceAbstractions = KDN.NumDeviceAbstractions - 1
end

function KDN.CallObjectInit(objectId)
    local object = KDN.ObjectInstances[objectId]
    object:init()
end

function KDN.CallObjectOnSvChange(objectId, sv, value)
    local object = KDN.ObjectInstances[objectId]
    object:onSvChange(sv, value)
end

function KDN.CallObjectValidateSvChange(objectId, sv, value)
    local object = KDN.ObjectInstances[objectId]
    return object:validateSvChange(sv, value)
end

function KDN.CallObjectOnParameterChange(objectId, da, parameter, indexx, indexy, value)
    local object = KDN.ObjectInstances[objectId]
    object:onParameterChange(da, parameter, indexx, indexy, value)
end

function KDN.GetObjectFunctions(classId)
    local class = KDN.ObjectClasses[classId]
    if class == nil then
        return nil, nil, nil, nil
    end
    return class.init, class.validateSvChange, class.onSvChange, class.onParameterChange
end

function KDN.CallDeviceAbstractionInit(daId)
    local abstraction = KDN.DeviceAbstractionInstances[daId]
    abstraction:init()
end

function KDN.CallDeviceAbstractionCalculate(daId)
    local abstraction = KDN.DeviceAbstractionInstances[daId]
    abstraction:calculate()
end

function KDN.Find(vd, object)
    local id = CfindPO(vd, object)
    if id == nil then
        return nil
    end
    local instance = KDN.ObjectInstances[id]
    if instance == nil then
        instance = KDN.AddObject(nil, id)
    end
    return instance
end

function KDN.TriggerEvents(object, sv)
    local instance = KDN.ObjectInstances[object]
    if instance == nil or instance.events[sv] == nil then
        return
    end
    for _, handler in ipairs(instance.events[sv]) do
        handler(instance, sv)
    end
end

function KDN.AddEvent(object, sv, event)
    local handlers = object.events[sv]
    if handlers == nil then
        handlers = {}
        object.events[sv] = handlers
    end
    for _, handler in ipairs(handlers) do
        if handler == event then
            KDN.Print("Duplicate event")
            return
        end
    end
    KDN.Print("Event inserted")
    handlers[#handlers + 1] = event
end

function KDN.RemoveEvent(object, sv, event)
    local handlers = object.events[sv]
    if handlers == nil then
        return
    end
    for index, handler in ipairs(handlers) do
        if handler == event then
            table.remove(handlers, index)
            KDN.Print("Event removed")
            return
        end
    end
end

-- What code from device descriptions may reach: no files, programs, loaders
-- or environments, and nothing it can change for the code that runs after
-- it. Libraries and the string metatable are seen through read-only views,
-- which no raw access, metatable call or table function opens.
local function readOnly(target)
    local view = newproxy(true)
    local metatable = getmetatable(view)
    metatable.__index = target
    metatable.__newindex = function()
        error("read-only", 2)
    end
    metatable.__metatable = false
    return view
end
local sandbox = {}
for _, name in ipairs({ "assert", "error", "gcinfo", "getmetatable", "ipairs", "next", "pairs", "pcall", "rawequal",
    "rawget", "rawset", "select", "setmetatable", "tonumber", "tostring", "type", "unpack", "xpcall", "_VERSION",
    "CsetSv", "CenableSv", "CgetSv", "CsetParameter", "CgetParameter", "CstartSensorRead", "Cbind", "CfindPO",
    "CgetVariable", "Cprint", "trace", "print" }) do
    sandbox[name] = _G[name]
end
sandbox.math = readOnly(math)
sandbox.string = readOnly(string)
sandbox.table = readOnly(table)
sandbox.bit = readOnly(bit)
getmetatable("").__metatable = readOnly({ __index = sandbox.string })
-- The collector may be asked to work, not to stop or slow down for others.
local collect = collectgarbage
function sandbox.collectgarbage(option, argument)
    if option == nil or option == "collect" or option == "count" or option == "step" then
        return collect(option, argument)
    end
    error("collectgarbage option not allowed: " .. tostring(option), 2)
end

-- Class scripts keep their globals between calls and reach KDN, where their
-- classes and objects live. Expressions each run in a table of their own
-- that the host makes in front of the sandbox.
local classGlobals = setmetatable({ KDN = KDN }, { __index = sandbox, __metatable = false })
classGlobals._G = classGlobals
return classGlobals, sandbox
)lua";

} // namespace

// Gives a view into a static array, so nothing is copied and the view stays valid while the
// program runs. Of the two results of the chunk the sandbox comes last and so lies on top of the
// Lua stack, where ExpressionEnvironment::open takes its table. The order matters: that
// environment reads the table raw, and classGlobals directly holds little more than KDN and _G,
// with the rest behind its metatable.
std::string_view globalScript()
{
    // sizeof counts the closing zero byte, which must not become part of the Lua chunk: for "ab"
    // it is 3 and the view has length 2. This works only while text is an array. As a pointer it
    // would give the pointer's size, so with 8-byte pointers the view would end after 7
    // characters.
    return std::string_view(text, sizeof text - 1);
}

} // namespace TQ2
