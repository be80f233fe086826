/*
 * Builds the pipeline from the game systems and then the event clears, and compares its step
 * names, position by position, with PipelineOrder.
 */
#include "core/Pipeline.h"
#include "ecs/SystemPipeline.h"
#include "ecs/World.h"

#include <gtest/gtest.h>

namespace {

TEST(Pipeline, SystemsStandInTheirOrderWithTheSevenClearsAfterThem) {
    Ecs::World world;
    Ecs::SystemPipeline pipeline(world);
    Prairie::AddGameSystems(pipeline);
    Prairie::AddEventClears(pipeline);
    const std::vector<std::string>& order = Prairie::PipelineOrder();
    ASSERT_EQ(order.size(), 39u);
    EXPECT_EQ(pipeline.StepNames(), order);
}

} // namespace
