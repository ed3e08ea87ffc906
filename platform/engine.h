// The engine API the game is written against: objects, components and their lifecycle,
// transforms, weak references, scheduled calls, routines, events, time, scenes, random
// numbers and the game log.
//
// Lifecycle of a component (one frame, in order):
//   1 input  2 time  3 Start (components enabled before this frame)  4 fixed steps
//   (FixedUpdate, physics, trigger then collision callbacks)  5 Update  6 scheduled calls,
//   then routines  7 animators and tweens  8 Start (enabled during 4-7), LateUpdate,
//   camera brain  9 queued destroys (OnDisable, OnDestroy), render  10 scene load.
// Awake runs once, when the component is added to an object active in the hierarchy or
// at the object's first activation; OnEnable follows Awake and every later enable while
// the object is active; OnDisable runs on disable, deactivation and destruction.
// Every callback runs inside a guard: an exception is written to stderr as
// "error: <what> (<Component>.<callback>)" and the frame goes on.
#pragma once

#include "platform/coroutine.h"
#include "platform/math.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace pl {

class GameObject;
class Transform;
class Component;
class Collider;
struct Collision;
class Engine;

// ---------------------------------------------------------------------------------------
// Weak references

// Thrown when a null or destroyed reference is dereferenced.
class MissingReference : public std::runtime_error {
 public:
  explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

namespace detail {
// Shared liveness flag of one engine object; outlives the object while referenced.
struct Life {
  bool alive = true;
};
}  // namespace detail

// Base of everything a Ref can point to (GameObject, Transform, Component).
class Object {
 public:
  Object() : life_(std::make_shared<detail::Life>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }
  // False once the object was destroyed (its Refs read null).
  bool alive() const { return life_->alive; }
  // The liveness flag shared with Refs.
  const std::shared_ptr<detail::Life>& life() const { return life_; }

 protected:
  void markDead() { life_->alive = false; }

 private:
  std::shared_ptr<detail::Life> life_;
};

// Non-owning handle that reads null once its target is destroyed. Dereferencing a null
// Ref throws MissingReference. Copying never allocates.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), life_(p ? p->life() : nullptr) {}
  Ref(T& p) : ptr_(&p), life_(p.life()) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : ptr_(o.get()), life_(o.get() ? o.get()->life() : nullptr) {}

  // The target, or nullptr when unset or destroyed.
  T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  T& operator*() const { return *checked(); }
  T* operator->() const { return checked(); }
  explicit operator bool() const { return get() != nullptr; }
  // Clears the reference.
  void reset() { ptr_ = nullptr; life_.reset(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* checked() const {
    T* p = get();
    if (!p) throw MissingReference(std::string("missing reference to ") + typeid(T).name());
    return p;
  }
  T* ptr_ = nullptr;
  std::shared_ptr<detail::Life> life_;
};

// ---------------------------------------------------------------------------------------
// Routines (C++20 coroutines)

// Resume in the next frame's step 6.
struct NextFrame {};
// Resume once `seconds` of game time have passed (frozen at time scale 0).
struct WaitForSeconds {
  float seconds = 0;
};
// Resume once `seconds` of real (unscaled) time have passed.
struct WaitForSecondsRealtime {
  float seconds = 0;
};
// Resume at the first step 6 where the predicate is true.
struct WaitUntil {
  std::function<bool()> predicate;
};

namespace detail {
struct AsyncState {
  std::atomic<float> progress{0};  // 0 .. 0.9 while preparing, 1 when done
  std::atomic<bool> done{false};
};
struct RoutineWait {
  enum Kind { None, Frame, GameTime, RealTime, Until, Async } kind = None;
  double until = 0;  // game or real time at which the wait ends
  std::function<bool()> predicate;
  std::shared_ptr<AsyncState> async;
};
}  // namespace detail

// Progress of a background operation (a scene load). Awaitable in a routine.
class AsyncOperation {
 public:
  AsyncOperation() : state_(std::make_shared<detail::AsyncState>()) {}
  explicit AsyncOperation(std::shared_ptr<detail::AsyncState> s) : state_(std::move(s)) {}
  // 0 to 0.9 while content is prepared, 1 once the scene is switched.
  float progress() const { return state_->progress; }
  // True once the operation finished.
  bool isDone() const { return state_->done; }
  const std::shared_ptr<detail::AsyncState>& state() const { return state_; }

 private:
  std::shared_ptr<detail::AsyncState> state_;
};

// A routine: a coroutine returning Coroutine, started with Component::StartCoroutine.
// Inside it, `co_await NextFrame{}`, `co_await WaitForSeconds{2}`, and the others above.
class Coroutine {
 public:
  struct promise_type {
    detail::RoutineWait wait;
    std::exception_ptr error;
    // Routine frames come from a pool that keeps freed frames for the next routine of
    // their size and holds a few of each size from the start, so starting a routine in
    // play allocates nothing.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
    Coroutine get_return_object() {
      return Coroutine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct Awaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(coro::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(NextFrame);
    Awaiter await_transform(WaitForSeconds w);
    Awaiter await_transform(WaitForSecondsRealtime w);
    Awaiter await_transform(WaitUntil w);
    Awaiter await_transform(const AsyncOperation& op);
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Coroutine() = default;
  explicit Coroutine(Handle h) : h_(h) {}
  Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Coroutine() {
    if (h_) h_.destroy();
  }
  // Gives up ownership of the coroutine frame (to the routine scheduler).
  Handle release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

// Identifies a started routine for StopCoroutine. 0 means none.
struct CoroutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const CoroutineHandle&) const = default;
};

// ---------------------------------------------------------------------------------------
// Transform

// Position, rotation and scale of a GameObject in a parent hierarchy. Owned by its
// GameObject and destroyed with it.
class Transform : public Object {
 public:
  // The object this transform belongs to.
  GameObject& gameObject() const { return *owner_; }
  // Parent transform, or nullptr for a root object.
  Transform* parent() const { return parent_; }
  // Topmost ancestor (this transform when it has no parent); never null.
  Transform& root();
  // Re-parents; with keepWorldPosition the world pose is preserved, otherwise the
  // local values are kept. nullptr detaches.
  void SetParent(Transform* parent, bool keepWorldPosition = true);
  // Detaches from the parent, keeping the world pose.
  void DetachFromParent() { SetParent(nullptr, true); }
  // Number of direct children.
  int childCount() const { return static_cast<int>(children_.size()); }
  // Child by index; throws std::out_of_range for a bad index.
  Transform& GetChild(int index) const;
  // Direct child by name, or nullptr.
  Transform* Find(std::string_view name) const;
  // True when `other` is this transform or one of its ancestors.
  bool IsChildOf(const Transform& other) const;

  // World pose.
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return Math::EulerAngles(rotation()); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Math::Euler(e)); }
  // World scale (product of local scales; rotation ignored).
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  // Local pose, relative to the parent.
  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p);
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 localEulerAngles() const { return Math::EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Math::Euler(e)); }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s);

  // World directions of the local axes.
  Vector3 forward() const { return rotation() * Math::Forward; }
  Vector3 right() const { return rotation() * Math::Right; }
  Vector3 up() const { return rotation() * Math::Up; }
  // Turns so that forward points along `direction` (ignored when zero).
  void SetForward(const Vector3& direction);

  // Turns to face a world point.
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Math::Up);
  // Rotates by Euler angles in degrees, in local space (default) or world space.
  void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
  // Moves by a world-space offset.
  void Translate(const Vector3& worldOffset) { SetPosition(position() + worldOffset); }

  // Space conversions.
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const {
    return glm::inverse(rotation()) * world;
  }
  // Local-to-world matrix (translation, rotation, scale).
  Matrix4 localToWorldMatrix() const;

  // Increases whenever this transform's world pose may have changed (its own change or an
  // ancestor's). Systems that mirror transforms (physics, rendering) compare it.
  std::uint64_t changeCount() const { return changeCount_; }

  // Internal: created by GameObject.
  explicit Transform(GameObject* owner) : owner_(owner) {}
  ~Transform() override;

 private:
  friend class GameObject;
  friend class Engine;
  void markChanged();
  void updateWorld() const;
  void removeChild(Transform* child);

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  mutable bool worldDirty_ = true;
  mutable Vector3 worldPosition_{0, 0, 0};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable Vector3 worldScale_{1, 1, 1};
  std::uint64_t changeCount_ = 1;
};

// ---------------------------------------------------------------------------------------
// Components

// Base of every behaviour. Override the callbacks you need. A component type may declare
// `static constexpr int executionOrder = N;` to run Start, Update and LateUpdate before
// (lower N) or after (higher N) other types; the default is 0, ties by creation order.
class Component : public Object {
 public:
  ~Component() override;

  // The object this component is attached to (valid for the component's lifetime).
  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  // Whether the component is enabled; disabling stops Update and runs OnDisable.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Lifecycle callbacks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Contact callbacks (see platform/physics.h).
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

  // Name of the component's type for diagnostics ("GameManager").
  std::string typeName() const;

  // Component lookups on this component's object.
  template <class T>
  T* GetComponent() const;

  // Calls `method` after `delay` seconds of game time. Runs even when this component is
  // disabled or its object inactive; dropped when the object is destroyed.
  template <class T>
  void Invoke(void (T::*method)(), float delay) {
    scheduleMember(&callMember<T>, &method, sizeof method, delay, -1);
  }
  // Calls `method` after `delay`, then every `rate` seconds of game time.
  template <class T>
  void InvokeRepeating(void (T::*method)(), float delay, float rate) {
    scheduleMember(&callMember<T>, &method, sizeof method, delay, rate);
  }
  // Schedules any callable with the same rules; `label` names it in error lines.
  void InvokeCallable(std::function<void()> fn, float delay, const char* label = "Invoke") {
    scheduleCall(std::move(fn), delay, -1, label);
  }

  // Runs a routine: the code before its first wait runs now. Ends when the object is
  // deactivated or destroyed; keeps running when only this component is disabled.
  CoroutineHandle StartCoroutine(Coroutine routine, const char* label = "Coroutine");
  // Ends a routine started by this component; unknown or finished handles are ignored.
  void StopCoroutine(CoroutineHandle handle);
  // Ends every routine started by this component.
  void StopAllCoroutines();

  // Internal, for the frame loop.
  int executionOrder() const { return order_; }
  std::uint64_t creationSeq() const { return seq_; }
  bool started() const { return started_; }
  bool inUpdateList() const { return onEnableCalled_ && !destroying_; }
  void markStarted() { started_ = true; }

 private:
  friend class GameObject;
  friend class Engine;
  // Scheduled member calls keep the method pointer inline (no allocation per call).
  template <class T>
  static void callMember(Component* self, const void* method) {
    auto m = *static_cast<void (T::* const*)()>(method);
    (static_cast<T*>(self)->*m)();
  }
  void scheduleMember(void (*thunk)(Component*, const void*), const void* method, std::size_t size,
                      float delay, float rate);
  void scheduleCall(std::function<void()> fn, float delay, float rate, const char* label);

  GameObject* owner_ = nullptr;
  const std::type_info* type_ = nullptr;
  int order_ = 0;
  std::uint64_t seq_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool builtByLoad_ = false;  // added while a scene load built its scene
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroying_ = false;
  std::uint32_t startQueuedFrame_ = 0;
  int updateSlot_ = -1;
};

namespace detail {
template <class T>
concept HasExecutionOrder = requires { { T::executionOrder } -> std::convertible_to<int>; };
template <class T>
constexpr int executionOrderOf() {
  if constexpr (HasExecutionOrder<T>) return T::executionOrder;
  else return 0;
}
}  // namespace detail

// ---------------------------------------------------------------------------------------
// GameObject

// A named object in the scene with a tag, a layer, a transform and components. The scene
// owns it; refer to it through Ref<GameObject> or its transform.
class GameObject : public Object {
 public:
  // Creates an object in the current scene (active, layer 0, tag "Untagged").
  static GameObject& Create(std::string name, Transform* parent = nullptr);
  // Queues an object (and its children) for destruction at the end of the frame.
  static void Destroy(GameObject& obj);
  // Queues a component for destruction at the end of the frame.
  static void Destroy(Component& c);
  // Keeps a root object across scene loads.
  static void DontDestroyOnLoad(GameObject& obj);
  // First active object with this name in the loaded scenes, or nullptr. Searches the
  // whole scene: not for per-frame use.
  static GameObject* Find(std::string_view name);
  // First active object with this tag, or nullptr.
  static GameObject* FindWithTag(std::string_view tag);
  // Every active object with this tag, in creation order.
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  // The same, appended to `out` (no allocation while `out` has room).
  static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);

  ~GameObject() override;

  std::string name;
  // Tag by name; "Untagged" by default.
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  // Layer index 0..31 (see Layers).
  int layer() const { return layer_; }
  void SetLayer(int layer);
  // Sets the layer by its registered name.
  void SetLayer(std::string_view layerName);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Own active flag.
  bool activeSelf() const { return activeSelf_; }
  // Active and every ancestor active.
  bool activeInHierarchy() const;
  // Activates or deactivates; runs Awake/OnEnable or OnDisable on the subtree now, and
  // ends the routines of objects that become inactive.
  void SetActive(bool on);
  // True once destruction was requested.
  bool destroyed() const { return destroyQueued_; }
  // Index of the scene that created this object (-1 outside any scene).
  int sceneIndex() const { return sceneIndex_; }
  // True for objects kept across scene loads (DontDestroyOnLoad).
  bool keptAcrossLoads() const { return kept_; }

  // Adds a component; Awake and OnEnable run now when the object is active.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c), typeid(T), detail::executionOrderOf<T>());
    return ref;
  }
  // First component of type T (or derived), or nullptr.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get()); p && !c->destroying_) return p;
    return nullptr;
  }
  // All components of type T on this object.
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get()); p && !c->destroying_) out.push_back(p);
  }
  // First T on this object or its descendants (depth first); inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  // Every T on this object and its descendants, depth first.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // The same, appended to `out`: with room kept in `out`, the search allocates nothing.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  // First T on this object or an ancestor.
  template <class T>
  T* GetComponentInParent() const;

  // Components in the order they were added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Internal: use GameObject::Create.
  explicit GameObject(std::string n);

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  void attach(std::unique_ptr<Component> c, const std::type_info& type, int order);

  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyQueued_ = false;
  bool kept_ = false;
  int sceneIndex_ = -1;
  std::uint64_t seq_ = 0;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* p = GetComponent<T>()) return p;
  for (int i = 0; i < transform_.childCount(); ++i)
    if (T* p = transform_.GetChild(i).gameObject().GetComponentInChildren<T>(includeInactive)) return p;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  GetComponentsInChildren(out, includeInactive);
  return out;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  GetComponents<T>(out);
  for (int i = 0; i < transform_.childCount(); ++i)
    transform_.GetChild(i).gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* p = t->gameObject().GetComponent<T>()) return p;
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Tags and layers

// Names of the 32 layers. Layer 0 is "Default"; the game registers the rest by name.
struct Layers {
  // Index of a layer name, or -1.
  static int NameToLayer(std::string_view name);
  // Name of a layer index ("" when unnamed).
  static std::string LayerToName(int layer);
  // Gives a free index the name (or returns the existing index).
  static int Register(std::string_view name);
};

// ---------------------------------------------------------------------------------------
// Events

// A broadcast: listeners run synchronously, in the order they were added. A listener may
// remove itself (or others) while the event runs; removed ones are not called again.
template <class... Args>
class Event {
 public:
  // Adds `method` of `obj`; removable by the same pair. When `obj` is an engine object
  // (a component), the listener is dropped once it is destroyed, so an event that
  // outlives its listeners never calls into freed memory.
  template <class T>
  void AddListener(T* obj, void (T::*method)(Args...)) {
    using Method = void (T::*)(Args...);
    static_assert(sizeof(Method) <= sizeof(Listener::bound), "member pointer too large to keep");
    Listener l{obj, methodKey(method), {}};
    // The member pointer is kept in the listener itself and called through a plain
    // function, so adding a listener allocates nothing beyond the list's room.
    std::memcpy(l.bound, &method, sizeof(Method));
    l.call = [](const Listener& self, Args... a) {
      Method m;
      std::memcpy(&m, self.bound, sizeof(Method));
      T* target = static_cast<T*>(const_cast<void*>(self.obj));
      (target->*m)(a...);  // `self` may move if the call adds listeners: read first
    };
    if constexpr (std::is_base_of_v<Object, T>) l.life = static_cast<const Object*>(obj)->life();
    listeners_.push_back(std::move(l));
  }
  // Adds a free callable; removable only through RemoveAllListeners or its key.
  void AddListener(std::function<void(Args...)> fn, const void* key = nullptr) {
    listeners_.push_back({key, 0, std::move(fn)});
  }
  // Removes the listener added with this (object, method) pair.
  template <class T>
  void RemoveListener(T* obj, void (T::*method)(Args...)) {
    removeWhere(obj, methodKey(method));
  }
  // Removes every listener added with `key`.
  void RemoveListenersOf(const void* key) { removeWhere(key, 0, true); }
  // Removes every listener.
  void RemoveAllListeners() {
    for (auto& l : listeners_) l.removed = true;
    compactLater();
  }
  // Number of listeners not removed.
  int listenerCount() const {
    int n = 0;
    for (auto& l : listeners_) n += (l.removed || (l.life && !l.life->alive)) ? 0 : 1;
    return n;
  }
  // Calls every listener; each inside the error guard.
  void Invoke(Args... args);
  // Keeps room for `n` listeners, so that adding up to them allocates nothing.
  void Reserve(int n) { listeners_.reserve(static_cast<std::size_t>(std::max(0, n))); }

 private:
  struct Listener {
    const void* obj;
    std::uint64_t method;
    std::function<void(Args...)> fn;                    // a free callable
    void (*call)(const Listener&, Args...) = nullptr;  // or a member of obj, kept in `bound`
    alignas(void*) unsigned char bound[2 * sizeof(void*)] = {};
    std::shared_ptr<detail::Life> life = nullptr;  // set for engine objects
    bool removed = false;
  };
  template <class M>
  static std::uint64_t methodKey(M m) {
    // Member-function pointers compare by value; fold the bytes into a 64-bit key (the
    // same width on 32-bit targets).
    std::uint64_t k = 1469598103934665603ull;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&m);
    for (std::size_t i = 0; i < sizeof(m); ++i) k = (k ^ b[i]) * 1099511628211ull;
    return k | 1;
  }
  void removeWhere(const void* obj, std::uint64_t method, bool anyMethod = false) {
    for (auto& l : listeners_)
      if (!l.removed && l.obj == obj && (anyMethod || l.method == method)) l.removed = true;
    compactLater();
  }
  void compactLater() {
    if (depth_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
  }
  std::vector<Listener> listeners_;
  int depth_ = 0;
};

// Runs `fn` inside the error guard; `where` names it in the error line ("Comp.Update").
void Guarded(const char* component, const char* callback, const std::function<void()>& fn);
// Writes the error line for an exception caught elsewhere.
void ReportError(const char* what, const std::string& component, const char* callback);

template <class... Args>
void Event<Args...>::Invoke(Args... args) {
  ++depth_;
  const std::size_t n = listeners_.size();  // listeners added during the call wait
  for (std::size_t i = 0; i < n; ++i) {
    if (listeners_[i].removed) continue;
    if (listeners_[i].life && !listeners_[i].life->alive) {
      listeners_[i].removed = true;
      continue;
    }
    try {
      if (listeners_[i].call) listeners_[i].call(listeners_[i], args...);
      else listeners_[i].fn(args...);
    } catch (const std::exception& e) {
      ReportError(e.what(), "Event", "Invoke");
    }
  }
  --depth_;
  compactLater();
}

// ---------------------------------------------------------------------------------------
// Time

// Frame and game time. Read-only for the game except timeScale.
struct Time {
  // Speed of game time: 1 normal, 0 frozen.
  static inline float timeScale = 1.f;
  // Game time in seconds at the start of this frame (fixed for the whole frame).
  static inline float time = 0.f;
  // Game seconds of this frame (fixedDeltaTime inside FixedUpdate).
  static inline float deltaTime = 0.f;
  // Real seconds of this frame.
  static inline float unscaledDeltaTime = 0.f;
  // Real seconds since start, unaffected by the time scale.
  static inline float unscaledTime = 0.f;
  // Seconds of one physics step (not scaled).
  static inline float fixedDeltaTime = 0.02f;
  // Upper bound of deltaTime.
  static inline float maximumDeltaTime = 1.f / 3.f;
  // Real seconds since the engine started (scripted runs: sum of frame durations).
  static inline float realtimeSinceStartup = 0.f;
  // Frames completed since start.
  static inline int frameCount = 0;
};

// ---------------------------------------------------------------------------------------
// Scenes

// A scene's content preparation as steps run one after another, each one piece at a
// natural seam (a texture, a set of meshes, a sound). Steps make procedural content only
// and touch no object; a step may run twice (an early preparation, then the load), so
// each keeps what it makes and makes it once. A step that reads what only the main thread
// may (stored preferences) is marked OnMainThread: the frame loop runs it, a few steps at
// the end of a frame, while a worker runs the others. A step that throws is reported and
// the next one runs. Made from nothing (no preparation), one callable, or a list.
class PrepareSteps {
 public:
  struct Step {
    Step() = default;
    template <class F>
      requires(std::is_invocable_v<F&> && !std::is_same_v<std::decay_t<F>, Step>)
    Step(F f) : run(std::move(f)) {}
    std::function<void()> run;
    bool mainThread = false;
  };
  static Step OnMainThread(std::function<void()> run) {
    Step s(std::move(run));
    s.mainThread = true;
    return s;
  }

  PrepareSteps() = default;
  PrepareSteps(std::nullptr_t) {}
  template <class F>
    requires(std::is_invocable_v<F&> && !std::is_same_v<std::decay_t<F>, PrepareSteps>)
  PrepareSteps(F step) : PrepareSteps({Step(std::move(step))}) {}
  PrepareSteps(std::initializer_list<Step> steps) {
    for (const Step& s : steps) Add(s);
  }
  // Appends a step (an empty one is dropped).
  void Add(Step step) {
    if (step.run) steps_.push_back(std::move(step));
  }
  std::size_t size() const { return steps_.size(); }
  bool empty() const { return steps_.empty(); }
  const Step& operator[](std::size_t i) const { return steps_.at(i); }

 private:
  std::vector<Step> steps_;
};

// How a scene is made: `prepare` may run on a worker thread, or step by step between
// frames in a build without threads; `build` runs on the main thread and creates the
// objects.
struct SceneDefinition {
  std::string name;
  PrepareSteps prepare;  // optional
  std::function<void()> build;
};

struct SceneManager {
  // Registers the builder of scene `index`.
  static void Register(int index, SceneDefinition def);
  // True when a scene of this index is registered.
  static bool Exists(int index);
  // Loads a scene at the end of the current frame: every object of the current scene is
  // disabled and destroyed, its scheduled calls and routines dropped, then built anew.
  static void LoadScene(int index);
  // Loads in the background: progress runs to 0.9 as the steps of `prepare` finish (on a
  // worker thread, or in a build without threads a few at the end of each frame while
  // the current scene keeps drawing), then the scene switches at the end of a frame and
  // progress becomes 1.
  static AsyncOperation LoadSceneAsync(int index);
  // Starts making a scene's content (its `prepare`) early, so that a load asked for later
  // finds it made; nothing is switched. On a worker thread, or without threads in the
  // frames' spare time while no load is preparing. Does nothing for an unknown scene or
  // one without `prepare`.
  static void PrepareInBackground(int index);
  // Index of the loaded scene (-1 before the first load).
  static int activeSceneIndex();
  // Number of scene loads completed since start.
  static int loadCount();
  // Components built by scene loads that have been switched on for the first time
  // (their Awake ran) so far. An object a load builds inactive, such as a team shown a
  // moment after the load, finishes its set-up when it is first switched on.
  static long long firstActivationCount();
};

// ---------------------------------------------------------------------------------------
// Random

// One seeded generator shared by the game. Same seed, same sequence.
struct Random {
  // Reseeds the generator.
  static void InitState(std::uint32_t seed);
  // The seed of the last InitState (12345 before any): for a stream of one's own that
  // follows the run's seed without drawing from this one.
  static std::uint32_t seed();
  // Uniform integer in [lo, hi); lo when hi <= lo.
  static int Range(int lo, int hi);
  // Uniform real in [lo, hi], both ends included.
  static float Range(float lo, float hi);
  // Uniform real in [0, 1].
  static float value();
};

// ---------------------------------------------------------------------------------------
// Log

// The game's diagnostic lines (stdout or --log FILE), exactly as written; the script
// player reads them. Engine warnings go to stderr through Debug::LogWarning.
struct Debug {
  // Writes one line to the game log.
  static void Log(std::string_view line);
  // Writes one line joined from `parts`. The parts are joined in a buffer the log keeps,
  // so a line logged during play allocates nothing.
  static void Log(std::initializer_list<std::string_view> parts);
  // Writes a warning line to stderr ("warning: ...").
  static void LogWarning(std::string_view line);
  // Writes an error line to stderr ("error: ...").
  static void LogError(std::string_view line);
};

// Receives every game log line (for the script player); at most one observer.
using LogObserver = std::function<void(std::string_view)>;
void SetLogObserver(LogObserver observer);
// Where game log lines are written: stdout (default) or a file; false when it cannot open.
bool SetLogFile(const std::string& path);
// Silences the game log's echo to stdout (the observer still receives lines).
void SetLogEcho(bool on);
// Begins every line written to the log file with the game time (Time::time, in hexadecimal
// floating point) at which it was written; the observer still receives the bare lines.
void SetLogGameTime(bool on);
// Lines written by Debug::Log so far.
std::uint64_t LogLineCount();

}  // namespace pl
