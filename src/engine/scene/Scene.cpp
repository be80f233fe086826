#include "engine/scene/Scene.h"

#include <algorithm>

namespace Engine {

namespace {
// Moves entry `from` down to `to` while a list is compacted in place (a handle moved onto itself
// would be emptied).
template <class Entry> void KeepAt(std::vector<Entry>& list, size_t to, size_t from) {
    if (to != from)
        list[to] = std::move(list[from]);
}
} // namespace

Scene::Scene(Services& services, int buildIndex) : _services(services), _buildIndex(buildIndex) {}

Scene::~Scene() {
    Clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneNode* parent) {
    return Attach(CreateDetached(std::move(name)), parent);
}

std::shared_ptr<SceneObject> Scene::CreateDetached(std::string name) {
    return std::make_shared<SceneObject>(*this, std::move(name));
}

SceneObject& Scene::Attach(const std::shared_ptr<SceneObject>& root, SceneNode* parent) {
    if (parent) {
        root->Node().SetParent(parent, false);
    } else {
        _roots.push_back(root);
        root->_inRoots = true;
    }
    MakeLive(*root);
    return *root;
}

SceneObject* Scene::FindRoot(const std::string& name) const {
    for (const auto& root : _roots)
        if (root->Name() == name)
            return root.get();
    return nullptr;
}

void Scene::File(Behaviour& behaviour) {
    if (behaviour._typeSlot != Behaviour::NotFiled)
        return;
    std::vector<Behaviour*>& list = _byType[typeid(behaviour)];
    behaviour._typeSlot = list.size();
    list.push_back(&behaviour);
}

void Scene::Unfile(Behaviour& behaviour) {
    if (behaviour._typeSlot == Behaviour::NotFiled)
        return;
    std::vector<Behaviour*>& list = _byType[typeid(behaviour)];
    // The last one takes the freed place.
    list[behaviour._typeSlot] = list.back();
    list[behaviour._typeSlot]->_typeSlot = behaviour._typeSlot;
    list.pop_back();
    behaviour._typeSlot = Behaviour::NotFiled;
}

std::vector<Behaviour*> Scene::OfType(std::type_index type, bool includeInactive) const {
    std::vector<Behaviour*> found;
    if (auto it = _byType.find(type); it != _byType.end())
        for (Behaviour* behaviour : it->second)
            if (!behaviour->_removed && (includeInactive || behaviour->Object().ActiveInScene()))
                found.push_back(behaviour);
    return found;
}

Behaviour* Scene::FirstInSceneOrder(const std::vector<Behaviour*>& behaviours) const {
    Behaviour* first = nullptr;
    for (Behaviour* behaviour : behaviours)
        if (!first || SceneOrderLess(*behaviour, *first))
            first = behaviour;
    return first;
}

size_t Scene::PlaceAmongSiblings(const SceneObject& object) const {
    const SceneNode* parent = object.Node().Parent();
    const auto& siblings = parent ? parent->_children : _roots;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [&](const std::shared_ptr<SceneObject>& o) { return o.get() == &object; });
    return static_cast<size_t>(it - siblings.begin());
}

std::vector<size_t> Scene::TreePath(const SceneObject& object) const {
    std::vector<size_t> path;
    for (const SceneObject* at = &object; at;) {
        path.push_back(PlaceAmongSiblings(*at));
        const SceneNode* parent = at->Node().Parent();
        at = parent ? &parent->Object() : nullptr;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

bool Scene::ComesBefore(const SceneObject& a, const SceneObject& b) const {
    // A node comes before its descendants, whose paths it begins. Otherwise the two paths part below
    // the nearest common ancestor, and the places of the two nodes there decide; found by walking up,
    // so that sorting by scene order allocates nothing.
    auto depth = [](const SceneObject& object) {
        size_t levels = 0;
        for (const SceneNode* node = object.Node().Parent(); node; node = node->Parent())
            ++levels;
        return levels;
    };
    auto up = [](const SceneObject* object) {
        const SceneNode* parent = object->Node().Parent();
        return parent ? &parent->Object() : nullptr;
    };
    const SceneObject* x = &a;
    const SceneObject* y = &b;
    size_t depthX = depth(a);
    size_t depthY = depth(b);
    for (; depthX > depthY; --depthX)
        x = up(x);
    for (; depthY > depthX; --depthY)
        y = up(y);
    if (x == y)
        return y != &b;
    while (up(x) != up(y)) {
        x = up(x);
        y = up(y);
    }
    const size_t placeX = PlaceAmongSiblings(*x);
    const size_t placeY = PlaceAmongSiblings(*y);
    if (placeX != placeY)
        return placeX < placeY;
    // Neither is among its parent's children (not in the scene yet): the paths as a whole decide.
    return TreePath(a) < TreePath(b);
}

bool Scene::SceneOrderLess(const Behaviour& a, const Behaviour& b) const {
    if (&a.Object() != &b.Object())
        return ComesBefore(a.Object(), b.Object());
    for (const auto& behaviour : a.Object().Behaviours())
        if (behaviour.get() == &a || behaviour.get() == &b)
            return behaviour.get() == &a && &a != &b;
    return false;
}

void Scene::SortInSceneOrder(std::vector<Behaviour*>& behaviours) const {
    std::sort(behaviours.begin(), behaviours.end(),
              [&](const Behaviour* a, const Behaviour* b) { return SceneOrderLess(*a, *b); });
}

void Scene::MakeLive(SceneObject& root) {
    // Every behaviour of the subtree is created before any is activated, so that a behaviour may
    // look at its siblings when it is switched on.
    std::vector<SceneObject*> objects;
    root.VisitSubtree(true, [&](const SceneObject& object) {
        objects.push_back(const_cast<SceneObject*>(&object));
        return true;
    });
    for (SceneObject* object : objects) {
        object->_live = true;
        // Filed before any hook runs, so that a hook's search finds the whole subtree.
        for (const auto& behaviour : object->_behaviours)
            if (!behaviour->_removed)
                File(*behaviour);
    }
    for (SceneObject* object : objects) {
        // Behaviours added by a creation hook register themselves through Attach.
        for (size_t i = 0; i < object->_behaviours.size(); ++i)
            if (!object->_behaviours[i]->_created)
                RegisterBehaviour(*object->_behaviours[i]);
    }
}

void Scene::RegisterBehaviour(Behaviour& behaviour) {
    behaviour._created = true;
    behaviour._creationOrder = _behavioursCreated++;
    File(behaviour);
    std::weak_ptr<Behaviour> handle = behaviour.weak_from_this();
    _behaviours.push_back(handle);
    _unbegun.push_back(std::move(handle));
    _beginDue = true;
    behaviour.EngineCreated();
    if (!behaviour._removed && behaviour.Object().ActiveInScene()) {
        behaviour._active = true;
        behaviour.EngineActivated();
    }
}

void Scene::UpdateActivation(SceneObject& root) {
    // A behaviour waiting for its object to be switched on may begin now.
    _beginDue = true;
    auto update = [](SceneObject& object, bool active, auto& self) -> void {
        for (size_t i = 0; i < object._behaviours.size(); ++i) {
            Behaviour& behaviour = *object._behaviours[i];
            if (!behaviour._created || behaviour._removed || behaviour._active == active)
                continue;
            behaviour._active = active;
            if (active)
                behaviour.EngineActivated();
            else
                behaviour.EngineDeactivated();
        }
        for (size_t i = 0; i < object.Node().ChildCount(); ++i) {
            SceneObject& child = object.Node().ChildObject(i);
            self(child, active && child.ActiveSelf(), self);
        }
    };
    update(root, root.ActiveInScene(), update);
}

void Scene::BeginPending() {
    if (!_beginDue)
        return;
    // Set again by whatever a begin hook switches on, so that it is looked at next frame.
    _beginDue = false;
    size_t kept = 0;
    // Behaviours created by a begin hook begin in the same pass: the list grows while we walk it.
    for (size_t i = 0; i < _unbegun.size(); ++i) {
        std::shared_ptr<Behaviour> behaviour = _unbegun[i].lock();
        if (!behaviour || behaviour->_removed || behaviour->_begun)
            continue;
        if (!behaviour->Object().ActiveInScene()) {
            KeepAt(_unbegun, kept++, i);
            continue;
        }
        behaviour->_begun = true;
        JoinFrameCalls(*behaviour);
        behaviour->EngineBegin();
    }
    _unbegun.resize(kept);
}

void Scene::JoinFrameCalls(Behaviour& behaviour) {
    // In creation order: one that begins late (on a panel just shown) goes in among older ones.
    const uint64_t order = behaviour._creationOrder;
    auto at =
        std::upper_bound(_frameCalls.begin(), _frameCalls.end(), order,
                         [](uint64_t value, const FrameCall& call) { return value < call.creationOrder; });
    _frameCalls.insert(at, FrameCall{order, behaviour.weak_from_this()});
}

void Scene::CallFrame() {
    // Behaviours that join during the calls get theirs from the next frame on.
    const size_t count = _frameCalls.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<Behaviour> behaviour = _frameCalls[i].behaviour.lock();
        if (!behaviour || behaviour->_removed)
            continue;
        if (behaviour->Object().ActiveInScene()) {
            behaviour->EngineFrame();
            if (behaviour->_noFrameCall)
                continue;
        }
        KeepAt(_frameCalls, kept++, i);
    }
    _frameCalls.erase(_frameCalls.begin() + static_cast<std::ptrdiff_t>(kept),
                      _frameCalls.begin() + static_cast<std::ptrdiff_t>(count));
}

void Scene::RequestRemoval(SceneObject& object) {
    _pendingObjectRemovals.push_back(object.weak_from_this());
}

void Scene::RequestRemoval(Behaviour& behaviour) {
    _pendingBehaviourRemovals.push_back(behaviour.weak_from_this());
}

void Scene::Retire(Behaviour& behaviour) {
    if (behaviour._active) {
        behaviour._active = false;
        behaviour.EngineDeactivated();
    }
    behaviour._removed = true;
    behaviour.GetScene().Unfile(behaviour);
    if (behaviour._created) {
        ++behaviour.GetScene()._removedBehaviours;
        behaviour.EngineRemoved();
    }
}

void Scene::NotifyRemoved(SceneObject& root) {
    root.VisitSubtree(true, [](const SceneObject& object) {
        for (const auto& behaviour : object._behaviours)
            if (!behaviour->_removed)
                Retire(*behaviour);
        return true;
    });
}

void Scene::ProcessRemovals() {
    bool removedAny = false;
    // Removal hooks may ask for more removals; those are carried out in the same pass.
    while (!_pendingObjectRemovals.empty() || !_pendingBehaviourRemovals.empty()) {
        std::vector<std::weak_ptr<Behaviour>> behaviours;
        behaviours.swap(_pendingBehaviourRemovals);
        for (const auto& weak : behaviours) {
            std::shared_ptr<Behaviour> behaviour = weak.lock();
            if (!behaviour || behaviour->_removed)
                continue;
            Retire(*behaviour);
            auto& list = behaviour->Object()._behaviours;
            list.erase(std::remove(list.begin(), list.end(), behaviour), list.end());
            removedAny = true;
        }

        std::vector<std::weak_ptr<SceneObject>> objects;
        objects.swap(_pendingObjectRemovals);
        for (const auto& weak : objects) {
            std::shared_ptr<SceneObject> object = weak.lock();
            if (!object)
                continue;
            NotifyRemoved(*object);
            if (object->Node().Parent() || object->_inRoots)
                object->Node().DetachFromParent();
            removedAny = true;
        }
    }
    if (removedAny && _removedBehaviours * 2 > _behaviours.size())
        ForgetRemovedBehaviours();
}

void Scene::ForgetRemovedBehaviours() {
    std::erase_if(_behaviours, [](const std::weak_ptr<Behaviour>& weak) {
        const std::shared_ptr<Behaviour> behaviour = weak.lock();
        return !behaviour || behaviour->_removed;
    });
    _removedBehaviours = 0;
}

void Scene::Clear() {
    if (_clearing)
        return;
    _clearing = true;
    for (const auto& root : std::vector<std::shared_ptr<SceneObject>>(_roots))
        root->Destroy();
    ProcessRemovals();
    _roots.clear();
    _behaviours.clear();
    _removedBehaviours = 0;
    _unbegun.clear();
    _frameCalls.clear();
    _byType.clear();
    _clearing = false;
}

} // namespace Engine
