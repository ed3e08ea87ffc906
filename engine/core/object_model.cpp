// GameObject, Component and activation: Awake, OnEnable, OnDisable and OnDestroy in the
// order the lifecycle promises, and queued destruction.
#include "engine/core/engine_impl.h"

#include <algorithm>
#include <cxxabi.h>

namespace pl {

namespace {
Engine::Impl& E() { return Engine::Get().impl(); }

// A std::exception from a callback is reported and ends here, so the activation or destruction
// pass goes on with the next component.
void guardedCall(Component* c, const char* callback, void (Component::*fn)()) {
  try {
    (c->*fn)();
  } catch (const std::exception& e) {
    ReportError(e.what(), c->typeName(), callback);
  }
}
}  // namespace

// Falls back to the raw type name if demangling fails. Template names keep their namespaces, since
// the last "::" may lie inside an argument.
std::string DemangledName(const std::type_info& t) {
  int status = 0;
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string out = (status == 0 && d) ? d : t.name();
  // __cxa_demangle allocates its result with malloc, so it is released with free; a null result is
  // fine.
  std::free(d);
  // Drop namespaces: "game::GameManager" reads "GameManager".
  if (auto pos = out.rfind("::"); pos != std::string::npos && out.find('<') == std::string::npos)
    out = out.substr(pos + 2);
  return out;
}

// ---------------------------------------------------------------------------------------
// Component

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

std::string Component::typeName() const { return DemangledName(type_ ? *type_ : typeid(*this)); }

// Under an inactive object, switching on only stores the flag; activateTree reads it later. A
// component being destroyed gets no callbacks.
void Component::SetEnabled(bool on) {
  if (enabled_ == on || destroying_) {
    enabled_ = on;
    return;
  }
  enabled_ = on;
  auto& e = E();
  if (on) {
    if (owner_->activeInHierarchy()) e.enableComponent(this);
  } else {
    e.disableComponent(this);
  }
}

// ---------------------------------------------------------------------------------------
// Engine::Impl: activation

void Engine::Impl::addBehaviour(Component* c) {
  c->updateSlot_ = 1;
  behaviours.push_back(c);
  // Appending breaks the sorted order, so the next sortBehaviours has to sort again.
  behavioursDirty = true;
  // A component enabled again after its Start is not queued, so Start runs once.
  if (!c->started_) startQueue.push_back(c);
}

void Engine::Impl::removeBehaviour(Component* c) {
  c->updateSlot_ = -1;
  auto it = std::find(behaviours.begin(), behaviours.end(), c);
  if (it != behaviours.end()) behaviours.erase(it);
  // A component disabled before its Start leaves the queue; addBehaviour queues it again when it
  // is next enabled.
  std::erase(startQueue, c);
}

void Engine::Impl::sortBehaviours() {
  if (!behavioursDirty) return;
  // Lower order_ runs first and creation order breaks ties; seq_ is unique, so the result does not
  // vary between sorts.
  std::sort(behaviours.begin(), behaviours.end(), [](const Component* a, const Component* b) {
    if (a->order_ != b->order_) return a->order_ < b->order_;
    return a->seq_ < b->seq_;
  });
  behavioursDirty = false;
}

void Engine::Impl::enableComponent(Component* c) {
  if (c->destroying_) return;
  if (!c->awoken_) {
    // Set before the call, so that an Awake which switches its own component or object off and on
    // does not run Awake again.
    c->awoken_ = true;
    if (c->builtByLoad_) ++loadedFirstActivations;
    guardedCall(c, "Awake", &Component::Awake);
    // Awake may have disabled the component or deactivated its object.
    if (!c->enabled_ || !c->owner_->activeInHierarchy() || c->destroying_) return;
  }
  // A nested enable during Awake may have called OnEnable already; the flag pairs each OnEnable
  // with one OnDisable.
  if (!c->enabled_ || c->onEnableCalled_) return;
  c->onEnableCalled_ = true;
  // Listed before the callback, so an OnEnable that disables its own component finds it in the
  // list and removes it.
  addBehaviour(c);
  guardedCall(c, "OnEnable", &Component::OnEnable);
}

void Engine::Impl::disableComponent(Component* c) {
  // A component that never got OnEnable gets no OnDisable, so callers may pass any component
  // without checking.
  if (!c->onEnableCalled_) return;
  c->onEnableCalled_ = false;
  removeBehaviour(c);
  guardedCall(c, "OnDisable", &Component::OnDisable);
}

void Engine::Impl::activateTree(GameObject& g) {
  if (!g.activeSelf_ || g.destroyQueued_) return;
  // Index loop: callbacks may add components.
  for (std::size_t i = 0; i < g.components_.size(); ++i) {
    // A callback may have deactivated this object or an ancestor; the rest then waits for the next
    // activation.
    if (!g.activeInHierarchy()) return;
    Component* c = g.components_[i].get();
    // A disabled component still gets Awake on its object's first activation; enableComponent
    // returns before OnEnable.
    if (!c->awoken_ || c->enabled_) enableComponent(c);
  }
  for (int i = 0; i < g.transform_.childCount(); ++i) {
    if (!g.activeInHierarchy()) return;
    activateTree(g.transform_.GetChild(i).gameObject());
  }
}

void Engine::Impl::deactivateTree(GameObject& g) {
  if (!g.activeSelf_) return;  // its subtree was inactive already
  endRoutinesOf(&g);
  for (std::size_t i = 0; i < g.components_.size(); ++i) disableComponent(g.components_[i].get());
  for (int i = 0; i < g.transform_.childCount(); ++i) deactivateTree(g.transform_.GetChild(i).gameObject());
}

void Engine::Impl::endRoutinesOf(const GameObject* g) {
  // Entries are only marked, not erased; runningRoutines stops counting them at once.
  for (auto& r : routines)
    if (r.object == g) r.dead = true;
}

// ---------------------------------------------------------------------------------------
// GameObject

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

GameObject::~GameObject() {
  // Components go first (they may read their transform while being destroyed).
  components_.clear();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
  auto& e = E();
  auto obj = std::make_unique<GameObject>(std::move(name));
  GameObject& ref = *obj;
  ref.seq_ = e.nextSeq++;
  ref.sceneIndex_ = e.activeScene;
  // The objects list owns the new object. The reference stays valid as the list grows, because the
  // elements are pointers.
  e.objects.push_back(std::move(obj));
  if (parent) ref.transform_.SetParent(parent, false);
  return ref;
}

void GameObject::attach(std::unique_ptr<Component> c, const std::type_info& type, int order) {
  auto& e = E();
  Component* raw = c.get();
  raw->owner_ = this;
  raw->type_ = &type;
  raw->order_ = order;
  raw->seq_ = e.nextSeq++;
  raw->builtByLoad_ = e.building;
  components_.push_back(std::move(c));
  // Awake and OnEnable may run inside this call, so the owner, type and order are filled in first.
  // On an inactive object they wait for activateTree.
  if (activeInHierarchy() && !destroyQueued_) e.enableComponent(raw);
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  auto& e = E();
  const bool parentActive = !transform_.parent() || transform_.parent()->gameObject().activeInHierarchy();
  if (on) {
    // Set first, because activateTree returns at once on an object whose own flag is off. Under an
    // inactive parent only the flag changes.
    activeSelf_ = true;
    if (parentActive) e.activateTree(*this);
  } else {
    if (parentActive) e.deactivateTree(*this);
    // Cleared last, because deactivateTree skips objects whose flag is already off; during
    // OnDisable the object therefore still reads as active.
    activeSelf_ = false;
  }
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Debug::LogWarning("layer " + std::to_string(layer) + " out of range 0..31; using 0 for " + name);
    layer = 0;
  }
  layer_ = layer;
}

void GameObject::SetLayer(std::string_view layerName) {
  int l = Layers::NameToLayer(layerName);
  // An unknown name is registered on first use; if that fails too, the object gets layer 0.
  if (l < 0) l = Layers::Register(layerName);
  SetLayer(l < 0 ? 0 : l);
}

void GameObject::Destroy(GameObject& obj) {
  if (obj.destroyQueued_) return;
  // The object lives on until processDestroys, but the flag already hides it from the Find methods
  // and keeps its tree from being activated.
  obj.destroyQueued_ = true;
  E().destroyObjects.push_back(&obj);
}

void GameObject::Destroy(Component& c) {
  if (c.destroying_) return;
  // Asking twice in one frame queues it once: the first pass frees it.
  auto& queue = E().destroyComponents;
  if (std::find(queue.begin(), queue.end(), &c) != queue.end()) return;
  queue.push_back(&c);
}

void GameObject::DontDestroyOnLoad(GameObject& obj) {
  // Marking starts at the root, so a call on a child keeps its whole hierarchy. Children added
  // later are not marked.
  GameObject& root = obj.transform_.root().gameObject();
  root.kept_ = true;
  std::function<void(GameObject&)> mark = [&](GameObject& g) {
    g.kept_ = true;
    for (int i = 0; i < g.transform_.childCount(); ++i) mark(g.transform_.GetChild(i).gameObject());
  };
  mark(root);
}

GameObject* GameObject::Find(std::string_view name) {
  // Scans in creation order, so the oldest active match wins; the cost grows with the number of
  // objects.
  for (auto& o : E().objects)
    if (!o->destroyQueued_ && o->name == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (auto& o : E().objects)
    if (!o->destroyQueued_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  FindGameObjectsWithTag(tag, out);
  return out;
}

// Appends without clearing out, so one vector can gather several tags.
void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
  for (auto& o : E().objects)
    if (!o->destroyQueued_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
}

// ---------------------------------------------------------------------------------------
// Destruction

namespace {
void collectTree(GameObject& g, std::vector<GameObject*>& out) {
  out.push_back(&g);
  for (int i = 0; i < g.transform().childCount(); ++i) collectTree(g.transform().GetChild(i).gameObject(), out);
}
}  // namespace

// Destroys the given objects and their subtrees now: OnDisable for all, then OnDestroy
// for all, then frees them.
void Engine::Impl::destroyNow(std::vector<GameObject*>& roots) {
  std::vector<GameObject*> all;
  for (GameObject* r : roots) collectTree(*r, all);
  // A root given twice, or lying below another root, is collected twice; sorting by address puts
  // duplicates side by side for unique.
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  // Keep creation order for the callbacks.
  std::sort(all.begin(), all.end(), [](GameObject* a, GameObject* b) { return a->seq_ < b->seq_; });
  // Index loops: a callback may add components to an object being destroyed.
  for (GameObject* g : all) {
    // From here on attach no longer enables components added to this object, so they get neither
    // Awake nor OnEnable.
    g->destroyQueued_ = true;
    endRoutinesOf(g);
    for (std::size_t i = 0; i < g->components_.size(); ++i) disableComponent(g->components_[i].get());
  }
  for (GameObject* g : all)
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->destroying_) continue;
      // Set before OnDestroy, so that enableComponent refuses the component from now on. One that
      // never had Awake gets no OnDestroy.
      c->destroying_ = true;
      if (c->awoken_) guardedCall(c, "OnDestroy", &Component::OnDestroy);
    }
  // Detach the roots from parents that survive this pass (a parent queued only now, from
  // a callback, is destroyed later and must not keep a freed child), then free.
  std::sort(all.begin(), all.end());
  // The binary search needs the address order restored just above; creation order has served its
  // purpose by now.
  auto dying = [&all](const GameObject* g) { return std::binary_search(all.begin(), all.end(), g); };
  for (GameObject* r : roots)
    if (Transform* p = r->transform_.parent(); p && !dying(&p->gameObject())) p->removeChild(&r->transform_);
  for (GameObject* g : all) {
    // Links are cut on every object before the first is freed, so a component destructor reading
    // its transform meets no freed parent or child.
    g->transform_.parent_ = nullptr;
    g->transform_.children_.clear();
  }
  std::erase_if(objects, [&dying](const std::unique_ptr<GameObject>& o) { return dying(o.get()); });
}

void Engine::Impl::processDestroys() {
  if (!destroyComponents.empty()) {
    std::vector<Component*> list;
    // Swapped out, so a component queued by a callback goes to the next call instead of growing
    // the list being walked. Objects queued here are still handled below.
    list.swap(destroyComponents);
    for (Component* c : list) {
      if (c->destroying_) continue;
      disableComponent(c);
      c->destroying_ = true;
      if (c->awoken_) guardedCall(c, "OnDestroy", &Component::OnDestroy);
      auto& comps = c->owner_->components_;
      // This frees the component, so c must not be used after it.
      std::erase_if(comps, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
  }
  if (!destroyObjects.empty()) {
    std::vector<GameObject*> list;
    list.swap(destroyObjects);
    // Only roots of the destroyed set: children go with them.
    std::vector<GameObject*> roots;
    for (GameObject* g : list) {
      bool ancestorQueued = false;
      // If a parent and its child are both queued, only the parent becomes a root; destroyNow
      // collects the child through it.
      for (Transform* p = g->transform_.parent(); p; p = p->parent())
        if (std::find(list.begin(), list.end(), &p->gameObject()) != list.end()) ancestorQueued = true;
      if (!ancestorQueued) roots.push_back(g);
    }
    destroyNow(roots);
  }
}

}  // namespace pl
