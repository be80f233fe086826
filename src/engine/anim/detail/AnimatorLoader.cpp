/*
 * Turns parsed JSON into animators and clips by strict descent: each nested value goes to its own
 * reader function together with the JSON pointer that leads to it, and the first failure is handed
 * straight back up, so a caller gets either a finished object or one error. A shared Reader holds
 * the file name and does the basic checks on keys, numbers and strings. Order matters for an
 * animator: parameters and states are read before transitions, because transitions store indices
 * into those lists. Clips are read by the same code whether they stand in a file of their own or
 * inside a state.
 */
#include "engine/anim/detail/AnimatorLoader.h"

#include "engine/anim/AnimationController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonFile.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>

namespace Engine {

namespace {

constexpr const char* AnimatorType = "Animator";
constexpr const char* ClipType = "AnimationClip";
// Reserved as a transition's "from"; ReadState refuses it as a state name, so the two meanings
// can't collide.
constexpr const char* AnyStateName = "any";

using Json = nlohmann::json;

// Errors of one file, each at a JSON pointer.
class Reader {
public:
    explicit Reader(std::string file) : _file(std::move(file)) {}

    Error At(const std::string& pointer, const std::string& message) const {
        return {_file, pointer, message};
    }
    const std::string& File() const { return _file; }

    // Doubles as the object check for the callers: once it passes, they can use contains() and
    // look members up by key. An unlisted key is an error, so a misspelt optional key fails the
    // load instead of silently leaving its default in place.
    Status OnlyKeys(const Json& value, const std::string& pointer, std::initializer_list<const char*> keys,
                    const char* what) const {
        if (!value.is_object())
            return At(pointer, std::string("expected an object (") + what + ")");
        for (const auto& member : value.items()) {
            bool known = false;
            for (const char* key : keys)
                known = known || member.key() == key;
            if (!known)
                return At(JoinPointer(pointer, member.key()),
                          "unknown key '" + member.key() + "' of " + what);
        }
        return {};
    }

    // Leaves `out` alone on failure, so a default set by the caller survives.
    Status Number(const Json& value, const std::string& pointer, float& out) const {
        if (!value.is_number())
            return At(pointer, "expected a number");
        const double wide = value.get<double>();
        // The range is tested on the double, before narrowing: 1e300 is a finite double but has no
        // float value, and converting it would be undefined behaviour.
        if (!std::isfinite(wide) || wide < -FLT_MAX || wide > FLT_MAX)
            return At(pointer, "number out of range");
        out = static_cast<float>(wide);
        return {};
    }

    // Zero passes. A negative number is rejected only after Number has stored it, so `out` is not
    // to be used when this fails.
    Status Time(const Json& value, const std::string& pointer, float& out) const {
        if (Status status = Number(value, pointer, out); !status)
            return status;
        if (out < 0.0f)
            return At(pointer, "expected a time of 0 or more seconds");
        return {};
    }

    // Emptiness counts as an error here, which spares the callers a check of their own on names,
    // paths and properties.
    Status Text(const Json& value, const std::string& pointer, std::string& out) const {
        if (!value.is_string() || value.get<std::string>().empty())
            return At(pointer, "expected a non-empty string");
        out = value.get<std::string>();
        return {};
    }

    Status Flag(const Json& value, const std::string& pointer, bool& out) const {
        if (!value.is_boolean())
            return At(pointer, "expected true or false");
        out = value.get<bool>();
        return {};
    }

private:
    std::string _file;
};

// Runs before the other keys are looked at, so a file of the wrong kind is reported as such and
// not as a list of unknown keys. The empty pointer stands for the whole document.
Status CheckType(const Reader& reader, const Json& root, const char* type) {
    if (!root.is_object())
        return reader.At("", std::string("expected an object {\"type\": \"") + type + "\", ...}");
    const auto found = root.find("type");
    if (found == root.end())
        return reader.At("", "missing \"type\"");
    if (!found->is_string() || found->get<std::string>() != type)
        return reader.At("/type", std::string("expected \"") + type + "\" (the asset is loaded as one)");
    return {};
}

// Keys are [time, value...] arrays with times that never go back.
template <class Key, int Width>
Status ReadKeys(const Reader& reader, const Json& value, const std::string& pointer, std::vector<Key>& out) {
    // Width is the number of values after the time: with Width 3, [0.5, 1, 2, 3] becomes a key at
    // 0.5 seconds with the value (1, 2, 3), and an entry of any other size than four is refused.
    // An empty array is refused too, so after success `out` has at least one key; ReadClipBody
    // relies on that when it calls back() on float tracks.
    if (!value.is_array() || value.empty())
        return reader.At(pointer, "expected a non-empty array of keys");
    out.clear();
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string at = JoinPointer(pointer, i);
        const Json& entry = value[i];
        if (!entry.is_array() || entry.size() != Width + 1)
            return reader.At(at, "expected [time, " + std::to_string(Width) + " value(s)]");
        Key key;
        if (Status status = reader.Time(entry[0], JoinPointer(at, 0), key.time); !status)
            return status;
        // Equal times are allowed, so two keys at the same moment can express a jump. The order
        // also makes the last key the latest one, which the clip length is worked out from.
        if (!out.empty() && key.time < out.back().time)
            return reader.At(JoinPointer(at, 0), "key times must not go back");
        float values[Width] = {};
        for (int c = 0; c < Width; ++c)
            if (Status status = reader.Number(entry[c + 1], JoinPointer(at, c + 1), values[c]); !status)
                return status;
        // The choice is made at compile time because a one-value key holds a plain float and the
        // other a vector; the branch not taken is not instantiated, so it need not fit the key
        // type.
        if constexpr (Width == 1)
            key.value = values[0];
        else
            key.value = {values[0], values[1], values[2]};
        out.push_back(key);
    }
    return {};
}

// Fills only the channels that the JSON names; the others keep empty key lists. "relative" is
// optional and otherwise stays as NodeTrack initialises it.
Status ReadNodeTrack(const Reader& reader, const Json& value, const std::string& pointer, NodeTrack& track) {
    if (Status status = reader.OnlyKeys(value, pointer, {"path", "relative", "position", "rotation", "scale"},
                                        "a node track");
        !status)
        return status;
    if (!value.contains("path"))
        return reader.At(pointer, "missing \"path\"");
    if (Status status = reader.Text(value["path"], JoinPointer(pointer, "path"), track.path); !status)
        return status;
    if (value.contains("relative"))
        if (Status status = reader.Flag(value["relative"], JoinPointer(pointer, "relative"), track.relative);
            !status)
            return status;
    // Pairs each JSON key with the list it fills, so one loop reads the three channels alike. The
    // pointers lead into `track`, so the keys land there directly.
    const struct {
        const char* key;
        std::vector<VectorKey>* keys;
    } channels[] = {{"position", &track.position}, {"rotation", &track.rotation}, {"scale", &track.scale}};
    bool any = false;
    for (const auto& channel : channels) {
        if (!value.contains(channel.key))
            continue;
        any = true;
        if (Status status = ReadKeys<VectorKey, 3>(reader, value[channel.key],
                                                   JoinPointer(pointer, channel.key), *channel.keys);
            !status)
            return status;
    }
    // A track with only a path would drive nothing, so it is an error.
    if (!any)
        return reader.At(pointer, "a node track needs \"position\", \"rotation\" or \"scale\" keys");
    return {};
}

// Unlike a node track, where channels are optional, its three keys are required.
Status ReadFloatTrack(const Reader& reader, const Json& value, const std::string& pointer,
                      FloatTrack& track) {
    if (Status status = reader.OnlyKeys(value, pointer, {"path", "property", "keys"}, "a float track");
        !status)
        return status;
    // Presence is checked first because looking up a missing key with [] on a const JSON object is
    // undefined in nlohmann::json.
    for (const char* key : {"path", "property", "keys"})
        if (!value.contains(key))
            return reader.At(pointer, std::string("missing \"") + key + "\"");
    if (Status status = reader.Text(value["path"], JoinPointer(pointer, "path"), track.path); !status)
        return status;
    if (Status status = reader.Text(value["property"], JoinPointer(pointer, "property"), track.property);
        !status)
        return status;
    return ReadKeys<FloatKey, 1>(reader, value["keys"], JoinPointer(pointer, "keys"), track.keys);
}

// The argument's type follows from how the JSON value is written: 2 is stored as an int, 2.0 as a
// float, true as a bool and "2" as a string. Without "arg" the event keeps its initial argument.
Status ReadEvent(const Reader& reader, const Json& value, const std::string& pointer, ClipEvent& event) {
    if (Status status = reader.OnlyKeys(value, pointer, {"time", "method", "arg"}, "an event"); !status)
        return status;
    for (const char* key : {"time", "method"})
        if (!value.contains(key))
            return reader.At(pointer, std::string("missing \"") + key + "\"");
    if (Status status = reader.Time(value["time"], JoinPointer(pointer, "time"), event.time); !status)
        return status;
    if (Status status = reader.Text(value["method"], JoinPointer(pointer, "method"), event.method); !status)
        return status;
    if (!value.contains("arg"))
        return {};
    const Json& arg = value["arg"];
    const std::string at = JoinPointer(pointer, "arg");
    if (arg.is_boolean()) {
        // The integer test must come before the general number test, since is_number() is true for
        // integers as well and would turn them into floats.
        event.argument = arg.get<bool>();
    } else if (arg.is_number_integer()) {
        // Large unsigned values are capped at 2147483648, one above the int limit, before the
        // signed conversion. So 18446744073709551615 arrives as 2147483648 and fails the range
        // check below, where a direct conversion would give -1 and pass.
        const auto wide = arg.is_number_unsigned() ? static_cast<long long>(std::min<unsigned long long>(
                                                         arg.get<unsigned long long>(), INT32_MAX + 1ull))
                                                   : arg.get<long long>();
        if (wide < INT32_MIN || wide > INT32_MAX)
            return reader.At(at, "integer out of range");
        event.argument = static_cast<int>(wide);
    } else if (arg.is_number()) {
        float number = 0.0f;
        if (Status status = reader.Number(arg, at, number); !status)
            return status;
        event.argument = number;
    } else if (arg.is_string()) {
        event.argument = arg.get<std::string>();
    } else {
        // Null, arrays and objects end here.
        return reader.At(at, "expected a bool, a number or a string");
    }
    return {};
}

// Makes one default item per JSON element and lets `readItem` fill it in place, so indices in
// `out` match those in the file. An empty array gives an empty list. On failure the list is left
// at full size with the later items unread; the callers drop the object that holds it.
template <class Item, class ReadItem>
Status ReadList(const Reader& reader, const Json& value, const std::string& pointer, std::vector<Item>& out,
                ReadItem readItem) {
    if (!value.is_array())
        return reader.At(pointer, "expected an array");
    out.resize(value.size());
    for (size_t i = 0; i < value.size(); ++i)
        if (Status status = readItem(reader, value[i], JoinPointer(pointer, i), out[i]); !status)
            return status;
    return {};
}

// `typed` tells a clip file from a clip written inside a state: only the file may carry "type",
// which CheckType has then already verified. The three lists are optional, but the clip must end
// up with a length above zero.
Result<std::shared_ptr<AnimationClip>> ReadClipBody(const Reader& reader, const Json& value,
                                                    const std::string& pointer, bool typed) {
    Status shape =
        typed ? reader.OnlyKeys(value, pointer, {"type", "length", "nodes", "floats", "events"}, "a clip")
              : reader.OnlyKeys(value, pointer, {"length", "nodes", "floats", "events"}, "a clip");
    if (!shape)
        return shape.GetError();
    auto clip = std::make_shared<AnimationClip>();
    if (value.contains("nodes"))
        if (Status status =
                ReadList(reader, value["nodes"], JoinPointer(pointer, "nodes"), clip->nodes, ReadNodeTrack);
            !status)
            return status.GetError();
    if (value.contains("floats"))
        if (Status status = ReadList(reader, value["floats"], JoinPointer(pointer, "floats"), clip->floats,
                                     ReadFloatTrack);
            !status)
            return status.GetError();
    if (value.contains("events"))
        if (Status status =
                ReadList(reader, value["events"], JoinPointer(pointer, "events"), clip->events, ReadEvent);
            !status)
            return status.GetError();
    // Puts the events in time order, whatever their order in the file; events at the same time
    // keep the file's order because the sort is stable.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });

    // Without a length the clip lasts until its last key or event.
    float lastTime = 0.0f;
    // Channels may be empty here, hence the check before back(). Since key times don't go back,
    // the last key of a list is enough.
    for (const NodeTrack& track : clip->nodes)
        for (const auto* keys : {&track.position, &track.rotation, &track.scale})
            if (!keys->empty())
                lastTime = std::max(lastTime, keys->back().time);
    // No emptiness check is needed: ReadFloatTrack demands "keys", and ReadKeys refuses an empty
    // array.
    for (const FloatTrack& track : clip->floats)
        lastTime = std::max(lastTime, track.keys.back().time);
    for (const ClipEvent& event : clip->events)
        lastTime = std::max(lastTime, event.time);
    // A given length takes the place of the computed one and may be longer, which holds the clip
    // past its last key. It may be shorter than the keys, but not than the events: an event
    // exactly at the length passes, a later one is an error.
    if (value.contains("length")) {
        const std::string at = JoinPointer(pointer, "length");
        if (Status status = reader.Number(value["length"], at, clip->length); !status)
            return status.GetError();
        if (clip->length <= 0.0f)
            return reader.At(at, "expected a length above 0 seconds");
        // The error points at the whole array because sorting has moved the events, so `i` may no
        // longer be the index in the file.
        for (size_t i = 0; i < clip->events.size(); ++i)
            if (clip->events[i].time > clip->length)
                return reader.At(JoinPointer(pointer, "events"), "an event lies beyond the clip's length");
    } else {
        // With position keys up to 0.5 and an event at 0.8, the length is 0.8. A clip whose only
        // key or event is at time 0, or that has none, gets 0 here and is refused.
        clip->length = lastTime;
        if (clip->length <= 0.0f)
            return reader.At(pointer, "the clip's keys span no time; give it a \"length\"");
    }
    return clip;
}

// Triggers and bools go into separate lists but share one set of names, so a trigger and a bool
// can't have the same name either.
Status ReadParameters(const Reader& reader, const Json& root, Animator& animator) {
    std::vector<std::string> names;
    // Compares hashes and not just names, because parameters are looked up by hash: two names with
    // one hash could not be told apart. The message separates a true duplicate from two different
    // names that collide.
    auto add = [&](std::vector<AnimatorParameter>& list, const std::string& name, bool value,
                   const std::string& pointer) -> Status {
        const int hash = AnimationController::StringToHash(name);
        for (const std::string& other : names)
            if (AnimationController::StringToHash(other) == hash)
                return reader.At(pointer, other == name ? "parameter '" + name + "' is declared twice"
                                                        : "parameters '" + name + "' and '" + other +
                                                              "' have the same key; rename one");
        names.push_back(name);
        list.push_back({name, hash, value});
        return {};
    };
    if (root.contains("triggers")) {
        const Json& triggers = root["triggers"];
        if (!triggers.is_array())
            return reader.At("/triggers", "expected an array of trigger names");
        for (size_t i = 0; i < triggers.size(); ++i) {
            const std::string pointer = JoinPointer("/triggers", i);
            std::string name;
            if (Status status = reader.Text(triggers[i], pointer, name); !status)
                return status;
            // Triggers start unset; unlike bools, they have no starting value in the file.
            if (Status status = add(animator.triggers, name, false, pointer); !status)
                return status;
        }
    }
    if (root.contains("bools")) {
        const Json& bools = root["bools"];
        if (!bools.is_object())
            return reader.At("/bools", "expected an object of bool names and their starting values");
        for (const auto& [name, value] : bools.items()) {
            const std::string pointer = JoinPointer("/bools", name);
            bool start = false;
            if (Status status = reader.Flag(value, pointer, start); !status)
                return status;
            // The names are object keys here and so don't pass through Text, which makes the check
            // for empty ones necessary.
            if (name.empty())
                return reader.At(pointer, "expected a non-empty name");
            if (Status status = add(animator.bools, name, start, pointer); !status)
                return status;
        }
    }
    return {};
}

// The clip is either a path, loaded through the asset database, or an object read on the spot.
// "loop" is optional and keeps the state's initial value when absent.
Status ReadState(const Reader& reader, const Json& value, const std::string& pointer, AnimatorState& state,
                 AssetDatabase& assets) {
    if (Status status = reader.OnlyKeys(value, pointer, {"name", "clip", "loop"}, "a state"); !status)
        return status;
    for (const char* key : {"name", "clip"})
        if (!value.contains(key))
            return reader.At(pointer, std::string("missing \"") + key + "\"");
    if (Status status = reader.Text(value["name"], JoinPointer(pointer, "name"), state.name); !status)
        return status;
    if (state.name == AnyStateName)
        return reader.At(JoinPointer(pointer, "name"), "\"any\" names every state in transitions");
    if (value.contains("loop"))
        if (Status status = reader.Flag(value["loop"], JoinPointer(pointer, "loop"), state.loop); !status)
            return status;
    const Json& clip = value["clip"];
    const std::string at = JoinPointer(pointer, "clip");
    if (clip.is_string()) {
        // The file name and pointer of this reference go along, telling the database where the
        // request comes from.
        Result<std::shared_ptr<void>> loaded =
            assets.LoadReferenced(typeid(AnimationClip), clip.get<std::string>(), reader.File(), at);
        if (!loaded)
            return loaded.GetError();
        // The result comes back as shared_ptr<void>. The static cast does no check, so it depends
        // on the type asked for in the typeid above; change both together.
        state.clip = std::static_pointer_cast<AnimationClip>(loaded.Value());
        return {};
    }
    if (!clip.is_object())
        return reader.At(at, "expected a clip path or an inline clip");
    // An inline clip is read as untyped, so a "type" key in it is reported as unknown.
    Result<std::shared_ptr<AnimationClip>> inline_ = ReadClipBody(reader, clip, at, false);
    if (!inline_)
        return inline_.GetError();
    state.clip = inline_.Value();
    return {};
}

// The keys are not exclusive: a transition with "trigger", "bool" and "atEnd": true gets three
// conditions, in that order. Parameters are stored as indices into the animator's lists, so those
// lists must be complete and keep their order from here on.
Status ReadCondition(const Reader& reader, const Json& value, const std::string& pointer,
                     const Animator& animator, AnimatorTransition& transition) {
    if (value.contains("trigger")) {
        std::string name;
        if (Status status = reader.Text(value["trigger"], JoinPointer(pointer, "trigger"), name); !status)
            return status;
        const int index = animator.FindTrigger(AnimationController::StringToHash(name));
        // The lookup goes by hash, so an undeclared name could hit a declared trigger with the
        // same hash; comparing the names catches that.
        if (index < 0 || animator.triggers[index].name != name)
            return reader.At(JoinPointer(pointer, "trigger"), "no trigger named '" + name + "'");
        transition.conditions.push_back({AnimatorCondition::Kind::Trigger, index, true});
    }
    if (value.contains("bool")) {
        std::string name;
        if (Status status = reader.Text(value["bool"], JoinPointer(pointer, "bool"), name); !status)
            return status;
        const int index = animator.FindBool(AnimationController::StringToHash(name));
        if (index < 0 || animator.bools[index].name != name)
            return reader.At(JoinPointer(pointer, "bool"), "no bool named '" + name + "'");
        // Without "value" the condition waits for the bool to be true.
        bool wanted = true;
        if (value.contains("value"))
            if (Status status = reader.Flag(value["value"], JoinPointer(pointer, "value"), wanted); !status)
                return status;
        transition.conditions.push_back({AnimatorCondition::Kind::Bool, index, wanted});
    } else if (value.contains("value")) {
        // Reported because a "value" without a "bool" would otherwise have no effect.
        return reader.At(JoinPointer(pointer, "value"), "\"value\" belongs to a \"bool\" condition");
    }
    if (value.contains("atEnd")) {
        bool atEnd = false;
        if (Status status = reader.Flag(value["atEnd"], JoinPointer(pointer, "atEnd"), atEnd); !status)
            return status;
        // "atEnd": false is accepted but adds nothing, so on its own it leaves the list empty and
        // fails the check below. The index is -1 because this condition refers to no parameter.
        if (atEnd)
            transition.conditions.push_back({AnimatorCondition::Kind::ClipEnd, -1, true});
    }
    if (transition.conditions.empty())
        return reader.At(pointer, "a transition needs a \"trigger\", a \"bool\" or \"atEnd\": true");
    return {};
}

// State names become indices here, which is why the states must already be in `animator`. "blend"
// is optional; 0 is a legal value.
Status ReadTransition(const Reader& reader, const Json& value, const std::string& pointer,
                      const Animator& animator, AnimatorTransition& transition) {
    if (Status status = reader.OnlyKeys(
            value, pointer, {"from", "to", "trigger", "bool", "value", "atEnd", "blend"}, "a transition");
        !status)
        return status;
    for (const char* key : {"from", "to"})
        if (!value.contains(key))
            return reader.At(pointer, std::string("missing \"") + key + "\"");
    std::string from;
    if (Status status = reader.Text(value["from"], JoinPointer(pointer, "from"), from); !status)
        return status;
    if (from == AnyStateName) {
        // Kept apart from the lookup so that the below-zero test for unknown names applies only to
        // real state names.
        transition.from = AnimatorTransition::AnyState;
    } else {
        transition.from = animator.FindState(from);
        if (transition.from < 0)
            return reader.At(JoinPointer(pointer, "from"), "no state named '" + from + "'");
    }
    std::string to;
    if (Status status = reader.Text(value["to"], JoinPointer(pointer, "to"), to); !status)
        return status;
    transition.to = animator.FindState(to);
    if (transition.to < 0)
        return reader.At(JoinPointer(pointer, "to"), "no state named '" + to + "'");
    if (value.contains("blend")) {
        if (Status status = reader.Time(value["blend"], JoinPointer(pointer, "blend"), transition.blend);
            !status)
            return status;
    }
    return ReadCondition(reader, value, pointer, animator, transition);
}

} // namespace

// The root pointer is empty, so error pointers start at the top of the file.
Result<std::shared_ptr<AnimationClip>> ReadAnimationClip(const nlohmann::json& root,
                                                         const std::string& file) {
    const Reader reader(file);
    if (Status status = CheckType(reader, root, ClipType); !status)
        return status.GetError();
    return ReadClipBody(reader, root, "", true);
}

// Builds the animator step by step and returns it only when the last step has passed; a failure on
// the way discards what was read so far.
Result<std::shared_ptr<Animator>> ReadAnimator(const nlohmann::json& root, const std::string& file,
                                               AssetDatabase& assets) {
    const Reader reader(file);
    if (Status status = CheckType(reader, root, AnimatorType); !status)
        return status.GetError();
    if (Status status = reader.OnlyKeys(
            root, "", {"type", "triggers", "bools", "states", "transitions", "defaultState"}, "an animator");
        !status)
        return status.GetError();
    auto animator = std::make_shared<Animator>();
    if (Status status = ReadParameters(reader, root, *animator); !status)
        return status.GetError();

    // Covers a missing, a mistyped and an empty list with one error, since an animator without
    // states has nothing to play.
    if (!root.contains("states") || !root["states"].is_array() || root["states"].empty())
        return reader.At("/states", "expected a non-empty array of states");
    // The lambda exists to pass `assets` along, as ReadList's callback has no parameter for it.
    if (Status status =
            ReadList(reader, root["states"], "/states", animator->states,
                     [&assets](const Reader& r, const Json& value, const std::string& pointer,
                               AnimatorState& state) { return ReadState(r, value, pointer, state, assets); });
        !status)
        return status.GetError();
    // A name looks up to a single index, so if two states share a name, at least one of them gets
    // an index that isn't its own. This must come before the transitions, which would otherwise
    // bind to one of the two unnoticed.
    for (size_t i = 0; i < animator->states.size(); ++i)
        if (animator->FindState(animator->states[i].name) != static_cast<int>(i))
            return reader.At(JoinPointer(JoinPointer("/states", i), "name"),
                             "state '" + animator->states[i].name + "' is declared twice");

    if (root.contains("transitions"))
        if (Status status = ReadList(reader, root["transitions"], "/transitions", animator->transitions,
                                     [&animator](const Reader& r, const Json& value,
                                                 const std::string& pointer, AnimatorTransition& transition) {
                                         return ReadTransition(r, value, pointer, *animator, transition);
                                     });
            !status)
            return status.GetError();

    // Optional; without it the animator keeps its initial defaultState.
    if (root.contains("defaultState")) {
        std::string name;
        if (Status status = reader.Text(root["defaultState"], "/defaultState", name); !status)
            return status.GetError();
        animator->defaultState = animator->FindState(name);
        if (animator->defaultState < 0)
            return reader.At("/defaultState", "no state named '" + name + "'");
    }
    return animator;
}

// In both loaders `file` is the place on disk to read from, while `path` is the asset's name that
// error messages show. Only the animator loader uses the database it is given, for clips that
// states refer to by path.
void RegisterAnimationLoaders(AssetDatabase& assets) {
    assets.RegisterLoader<Animator>([](const std::filesystem::path& file, const std::string& path,
                                       AssetDatabase& database) -> Result<std::shared_ptr<Animator>> {
        Result<nlohmann::json> json = ReadJsonFile(file, path);
        if (!json)
            return json.GetError();
        return ReadAnimator(json.Value(), path, database);
    });
    assets.RegisterLoader<AnimationClip>([](const std::filesystem::path& file, const std::string& path,
                                            AssetDatabase&) -> Result<std::shared_ptr<AnimationClip>> {
        Result<nlohmann::json> json = ReadJsonFile(file, path);
        if (!json)
            return json.GetError();
        return ReadAnimationClip(json.Value(), path);
    });
}

} // namespace Engine
