/*
 * Builds small physics scenes for tests and records the callbacks they cause. The shape helpers
 * place an object through At and add a collider to it; Body then gives that collider's object a
 * Rigidbody, and Listen attaches a Listener that writes into the fixture's log. Time passes only
 * when a test runs frames, and Take hands over the log gathered so far and starts a new one.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

namespace PhysicsKit {

using namespace Platform;

// Writes every physics callback its object hears into a shared log as
// "<object>.<Kind>(<other object>)".
class Listener : public Behaviour {
 public:
  DASHERS_COMPONENT(Listener, Behaviour)
  explicit Listener(std::vector<std::string>& log) : _log(log) {}
  void OnTriggerEnter(Collider& other) override { Write("TriggerEnter", other); }
  void OnTriggerExit(Collider& other) override { Write("TriggerExit", other); }
  void OnCollisionEnter(const Collision& c) override {
    // Kept by value so that a test can read it after the callback has returned; a later enter
    // overwrites it, an exit leaves it alone.
    last = c;
    Write("CollisionEnter", *c.collider);
  }
  void OnCollisionExit(const Collision& c) override { Write("CollisionExit", *c.collider); }
  Collision last;

 private:
  void Write(const char* kind, Collider& other) {
    _log.push_back(gameObject().name() + "." + kind + "(" + other.gameObject().name() + ")");
  }
  // A reference, so the log must outlive the listener. Listen passes the fixture's own vector to
  // each one, which keeps entries from different objects in the order they were written.
  std::vector<std::string>& _log;
};

// An engine whose frames are one fixed step each (0.02 s).
class PhysicsFixture : public TestSupport::EngineFixture {
 public:
  PhysicsFixture() { host = std::make_unique<HeadlessHost>(*engine, 0.02f); }
  void Step(int frames = 1) { Frames(frames); }

  GameObject& At(const char* name, const Vector3& p, Transform* parent = nullptr) {
    GameObject& go = Make(name, parent);
    // The position goes in through SetPosition, not SetLocalPosition, so it is a world position
    // even under a parent.
    go.transform().SetPosition(p);
    return go;
  }
  SphereCollider& Sphere(const char* name, const Vector3& p, float r, bool trigger = false) {
    auto& c = At(name, p).AddComponent<SphereCollider>();
    c.SetRadius(r);
    c.SetIsTrigger(trigger);
    return c;
  }
  BoxCollider& Box(const char* name, const Vector3& p, const Vector3& size, float yaw = 0.f, bool trigger = false) {
    GameObject& go = At(name, p);
    go.transform().SetRotation(Euler(0.f, yaw, 0.f));
    auto& c = go.AddComponent<BoxCollider>();
    c.SetSize(size);
    c.SetIsTrigger(trigger);
    return c;
  }
  CapsuleCollider& Capsule(const char* name, const Vector3& p, float r, float h, bool trigger = false) {
    auto& c = At(name, p).AddComponent<CapsuleCollider>();
    c.SetRadius(r);
    c.SetHeight(h);
    c.SetIsTrigger(trigger);
    return c;
  }
  Rigidbody& Body(Collider& c, bool kinematic = false) {
    auto& rb = c.gameObject().AddComponent<Rigidbody>();
    rb.SetIsKinematic(kinematic);
    return rb;
  }
  Listener& Listen(Component& c) { return c.gameObject().AddComponent<Listener>(log); }
  Listener& Listen(GameObject& go) { return go.AddComponent<Listener>(log); }
  PhysicsWorld& world() { return *PhysicsWorld::Current(); }
  std::vector<std::string> Take() {
    // A moved-from vector need not be empty, so the clear below is what makes the next Take start
    // from nothing.
    auto out = std::move(log);
    log.clear();
    return out;
  }

  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace PhysicsKit
