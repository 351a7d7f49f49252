/*
 * Turns a level's records into live elements and takes them down again. RegisterLevelTemplate puts
 * the shared records into a template, and an object made from it pools one element per usable
 * record in ConstructLevel. Elements announced on the Hub join the same set, so DecommissionLevel
 * takes them down as well.
 */
#include "levels/LevelObject.h"

#include "framework/pooling/PoolingExt.h"
#include "framework/signals/Hub.h"
#include "levels/LevelElement.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "utility/SceneExt.h"

namespace Levels {

const LevelObject::Records& LevelObject::LevelElementRecords() const {
  static const Records kNone;
  return _levelElementData ? *_levelElementData : kNone;
}

void LevelObject::Awake() {
  gameObject().TieSubscription(
      ::Data::Hub::NewLevelElement.Subscribe([this](LevelElement* element) { _spawnedLevelElements.Insert(element); }));
}

void LevelObject::AttachTo(Platform::Transform* parent) { transform().SetParent(parent, true); }

void LevelObject::ConstructLevel() {
  // Building twice without DecommissionLevel in between would clear the set and lose track of the
  // elements already out.
  if (_isConstructed) return;
  _spawnedLevelElements.Clear();
  for (const LevelElementData& record : LevelElementRecords()) {
    if (!record.Template) {
      Platform::Log::Warning(Utility::SceneExt::ComponentName(*this) + "Prefab is missing. Please re-save this level");
      // A bad record costs only its own element: if the second of three has no template, the first
      // and third are still built.
      continue;
    }
    auto* element = Pooling::PoolingExt::Pool<LevelElement>(record.Template, record.Position, record.Rotation);
    if (!element) {
      Platform::Log::Warning(Utility::SceneExt::ComponentName(*this) + "Template " + record.Template->name() +
                             " carries no LevelElement; record skipped");
      continue;
    }
    element->AttachTo(&transform());
    // The pool was given position and rotation only. Scale follows the attaching because it is
    // local to the new parent.
    element->SetScale(record.Scale);
    _spawnedLevelElements.Insert(element);
  }
  _isConstructed = true;
}

void LevelObject::DecommissionLevel() {
  // Index walk: an element's decommissioning may not touch this set, but a
  // hole left by a removal must not stop the walk either.
  const auto& items = _spawnedLevelElements.items();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (LevelElement* element = items[i]) element->Decommission();
  _spawnedLevelElements.Clear();
  _isConstructed = false;
}

const Platform::Template& LevelObject::RegisterLevelTemplate(const std::string& name,
                                                             std::shared_ptr<const Records> records) {
  // The lambda holds its own shared pointer, so the records stay alive for as long as the template
  // keeps it.
  return Platform::TemplateLibrary::Register(
      name, [records](Platform::GameObject& root) { root.AddComponent<LevelObject>().SetLevelElementData(records); });
}

}  // namespace Levels
