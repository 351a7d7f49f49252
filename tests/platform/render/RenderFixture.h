/*
 * Adds a render service to the test engine for the lifetime of each test and offers helpers that
 * place a tagged camera or a box drawn with one shared material.
 */
#pragma once
#include <memory>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderService.h"
#include "support/EngineFixture.h"

// An engine with the headless render service in its loop and helpers to
// place a camera and boxes.
class RenderFixture : public TestSupport::EngineFixture {
 protected:
  RenderFixture() : render(std::make_unique<Platform::RenderService>()) { engine->AddService(render.get()); }
  // The engine was given only a raw pointer, so the service must be taken out before the
  // unique_ptr member destroys it.
  ~RenderFixture() override { engine->RemoveService(render.get()); }

  Platform::Camera& MakeCamera(const Platform::Vector3& position, const Platform::Vector3& lookAt) {
    Platform::GameObject& go = Make("Camera");
    go.SetTag("MainCamera");
    go.transform().SetPosition(position);
    go.transform().LookAt(lookAt);
    return go.AddComponent<Platform::Camera>();
  }

  Platform::MeshRenderer& MakeBox(const char* name, const Platform::Vector3& position) {
    Platform::GameObject& go = Make(name);
    go.transform().SetPosition(position);
    auto& r = go.AddComponent<Platform::MeshRenderer>();
    r.SetMesh(Platform::Mesh::Primitive(Platform::PrimitiveType::Box));
    r.SetSharedMaterial(material);
    return r;
  }

  // Every MakeBox renderer shares this material, so changing it in a test recolours all boxes
  // without a property block.
  std::shared_ptr<Platform::Material> material = Platform::Material::Create(Platform::ShaderKind::Lit);
  std::unique_ptr<Platform::RenderService> render;
};
