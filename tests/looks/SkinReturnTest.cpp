/*
 * Hands out skins from SkinSystem until none are left, then reports one dasher as removed and
 * checks that its skin is the next to be handed out.
 */
#include <gtest/gtest.h>

#include <memory>

#include "contracts/Skin.h"
#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "looks/SkinSystem.h"
#include "looks/SkinsList.h"
#include "support/DasherWorld.h"

namespace {

using SkinReturnTest = TestSupport::DasherWorld;

TEST_F(SkinReturnTest, ARemovedDashersSkinIsHandedOutNext) {
  Skins::Data::SkinsList list;
  list.SetDefault(std::make_unique<Skins::Data::Skin>("default", Platform::Color(0.5f)));
  for (const char* id : {"red", "green", "blue"})
    list.Add(std::make_unique<Skins::Data::Skin>(id, Platform::Color(1.f)));
  auto& go = Make("Skins");
  // Kept inactive until _skins is set, so the component has its list by the time it is activated.
  go.SetActive(false);
  go.AddComponent<Skins::SkinSystem>()._skins = &list;
  go.SetActive(true);

  Dashers::Dasher* dashers[3];
  for (int i = 0; i < 3; ++i) {
    dashers[i] = &Spawn(false, {float(i) * 5.f, 0.f, 0.f}, 3, false);
    dashers[i]->SetSkin(Skins::SkinSystem::GetSkin());
  }
  EXPECT_TRUE(Skins::SkinSystem::AvailableSkins().empty());
  const Skins::Data::Skin* second = dashers[1]->Skin;
  Data::Hub::DasherRemoved.Fire(dashers[1]);
  // The other two dashers still hold their skins, so the one given back is the only one free.
  ASSERT_EQ(Skins::SkinSystem::AvailableSkins().size(), 1u);
  EXPECT_EQ(Skins::SkinSystem::GetSkin(), second);
}

}  // namespace
