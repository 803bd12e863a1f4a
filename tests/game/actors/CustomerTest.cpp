/*
 * Follows a customer through the shop: it is sent to a queue spot or a pair, arrives, has its
 * order taken, receives crops, and finally walks out and is destroyed. Much of this is timed, so
 * the tests advance the rig by frames or seconds and check just before and just after a delay
 * ends. Some customers come from the rig with a navigation agent and really walk; others are
 * placed by hand, so that one step can be checked alone. Links that other objects would set, such
 * as a pair's current customer or a worker's pair, are often filled in by the test before the call
 * that relies on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/NeedTypeSgin.h"
#include "tests/fixtures/ShopRig.h"

using fixture::ShopRig;

namespace {

struct CustomerTest : ::testing::Test {
    ShopRig rig;

    void SetUp() override {
        // The manager is switched off, so the tests bring in customers themselves; its settings
        // and lists are still read.
        rig.gm->enabled = false;
        rig.Stations();
    }

    // A customer without a navigation agent, so that a test places it by hand.
    Customer* Standing(const glm::vec3& at, std::vector<WokerType> kinds = {WokerType::m_wt1},
                       std::vector<int32_t> counts = {1}) {
        eng::World::BuildScope scope(rig.g.world);
        eng::GameObject* go = rig.g.world.CreateObject("customer");
        go->transform.SetPosition(at);
        go->AddComponent<eng::Animator>();
        Customer* c = go->AddComponent<Customer>();
        // Crops handed over become children of this object, so a customer that receives any needs
        // it.
        c->m_holdpos = rig.g.world.CreateObject("holdpos", &go->transform);
        CusNeeds needs;
        // The two lists run in parallel: counts[i] is how many crops of kinds[i] are ordered.
        needs.InitData(std::move(kinds), std::move(counts));
        c->InitCus(needs);
        return c;
    }
    // n crops standing near the pair, as a worker's carried list.
    std::shared_ptr<CropList> Crops(int n) {
        // Shared, because GetObj empties the very list its caller holds; the tests watch that
        // through their own pointer.
        auto list = std::make_shared<CropList>();
        for (int i = 0; i < n; ++i) {
            eng::GameObject* crop =
                rig.g.world.Instantiate("crop_m_wt1", {0.3f * float(i), 1.0f, -1.0f});
            // Tilted on purpose, so that a crop lying straight in the customer's stack proves that
            // the hand-over reset its rotation.
            crop->transform.SetLocalEulerAngles({0.0f, 40.0f, 10.0f});
            list->push_back(crop);
        }
        return list;
    }
    // Null when the customer has no sign.
    static NeedTypeSgin* Sign(const Customer& c) {
        return c.signUI() ? c.signUI()->GetComponent<NeedTypeSgin>() : nullptr;
    }
};

TEST_F(CustomerTest, TheNeedSignMatchesTheNumberOfKindsOrdered) {
    struct Case {
        std::vector<WokerType> kinds;
        std::string templ;
    };
    const std::vector<Case> cases = {
        {{WokerType::m_wt1}, "needsign_1"},
        {{WokerType::m_wt1, WokerType::m_wt2}, "needsign_2"},
        {{WokerType::m_wt3, WokerType::m_wt1, WokerType::m_wt2}, "needsign_3"},
    };
    // The number of kinds picks the template, and two of each kind are ordered, hence the "X2" on
    // the first label.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        Customer* cus =
            rig.MakeCustomer(c.kinds, std::vector<int32_t>(c.kinds.size(), 2), {0, 0, -8});
        ASSERT_NE(cus->signUI(), nullptr);
        EXPECT_EQ(cus->signUI()->name, c.templ);
        const NeedTypeSgin* sign = Sign(*cus);
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(sign->target.get(), &cus->gameObject());
        EXPECT_TRUE(sign->m_isworld);
        EXPECT_EQ(sign->m_need.m_needsType, c.kinds);
        EXPECT_EQ(sign->m_needNum[0]->text, "X2");
        EXPECT_EQ(cus->signUI()->transform.parent(), &rig.worldCanvas->transform);
        // The new sign is the last entry in the list of things to destroy with the level.
        EXPECT_EQ(rig.ui->m_levelWillDestroy.back().get(), cus->signUI())
            << "cleared with the level";
        EXPECT_FLOAT_EQ(cus->signUI()->transform.localScale().x, 0.0f) << "hidden until it arrives";
        EXPECT_EQ(cus->m_curneedtype, c.kinds[0]);
        EXPECT_EQ(cus->m_status, CustomerStatus::m_wait);
        EXPECT_FLOAT_EQ(cus->m_nav->speed, rig.gm->医生初始移动速度);
    }
}

TEST_F(CustomerTest, ArrivalIsStrictlyCloserThanThreeTenthsWithTheTargetOnTheFloor) {
    struct Case {
        float away;
        bool viaPair;
        CustomerStatus expected;
    };
    // The rows lie 0.01 on either side of the 0.3 limit, once for a queue spot and once for a
    // pair, since the two lead to different states.
    const std::vector<Case> cases = {
        {0.31f, false, CustomerStatus::m_walkToWait},
        {0.29f, false, CustomerStatus::m_wait},
        {0.31f, true, CustomerStatus::m_walkTo},
        {0.29f, true, CustomerStatus::m_beDoctoring},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.away) + (c.viaPair ? " pair" : " queue"));
        // The target marker stands 2 above the floor: its height does not count.
        eng::GameObject* marker =
            c.viaPair ? rig.Pair(0)->m_cusPos.get() : &rig.Queue(0)->gameObject();
        // If height counted, the distance would be over 2 and no row could arrive.
        marker->transform.SetPosition({-1.0f, 2.0f, -5.0f});
        Customer* cus = Standing({-1.0f + c.away, 0.0f, -5.0f});
        if (c.viaPair) {
            // The pair's customer is set by hand before the walk order, as the pair has to know
            // who is coming to it.
            rig.Pair(0)->m_curCus = cus;
            cus->SetToLineOrDoc2(rig.Pair(0), nullptr);
        } else {
            cus->SetToLineOrDoc2(nullptr, rig.Queue(0));
        }
        EXPECT_EQ(cus->tarpos(), glm::vec3(-1.0f, 0.0f, -5.0f));
        rig.Frames(1);
        EXPECT_EQ(cus->m_status, c.expected);
        if (c.expected == CustomerStatus::m_beDoctoring) {
            // Arrived before the repeated walk order: it stays at its spot, not walking.
            rig.Seconds(0.5);
            EXPECT_EQ(cus->m_status, CustomerStatus::m_beDoctoring);
            EXPECT_FALSE(cus->m_ani->GetBool("walk"));
        }
        // The rows share one rig, so the spot and the pair are freed before the next customer is
        // sent to them.
        rig.Queue(0)->m_haveman = false;
        rig.Pair(0)->m_curCus.reset();
        rig.g.world.Destroy(&cus->gameObject());
    }
}

TEST(CustomerFacing, OnlyInLevelZeroDoesAQueuedCustomerTurnToFaceTheShop) {
    for (const int levelId : {0, 1}) {
        SCOPED_TRACE("level " + std::to_string(levelId));
        // The level id is given when the rig is built, so each row makes its own rig instead of
        // using the fixture's.
        ShopRig shop(5, levelId);
        shop.gm->enabled = false;
        shop.Stations();
        // Both pairs hold a customer, which is the situation in which a third one has to queue.
        shop.Pair(0)->m_curCus = shop.MakeCustomer({WokerType::m_wt1}, {1}, {0, 0, -8});
        shop.Pair(1)->m_curCus = shop.MakeCustomer({WokerType::m_wt1}, {1}, {0, 0, -8});
        Customer* cus = shop.MakeCustomer({WokerType::m_wt1}, {1}, {-1.2f, 0.0f, -9.0f});
        cus->SetToLineOrDoc2(nullptr, shop.Queue(0));
        EXPECT_TRUE(shop.Queue(0)->m_haveman);
        EXPECT_EQ(cus->m_status, CustomerStatus::m_walkToWait);
        ASSERT_GT(shop.RunUntil([&] { return cus->m_status == CustomerStatus::m_wait; }), 0.0);
        const glm::vec3 f = cus->transform().forward();
        // The customer walks towards larger z, so facing -1 in level 0 means that it turned round
        // on arrival.
        if (levelId == 0) {
            EXPECT_NEAR(f.z, -1.0f, 1e-4f);
        } else {
            EXPECT_GT(f.z, 0.5f) << "keeps facing the way it walked";
        }
        EXPECT_TRUE(cus->m_nav->isStopped);
        EXPECT_TRUE(cus->m_ani->GetBool("idle"));
        EXPECT_FALSE(cus->m_ani->GetBool("walk"));
    }
}

TEST_F(CustomerTest, ACustomerSentToAPairRepeatsItsWalkOrderAfterFourTenths) {
    Customer* cus = rig.Spawn();
    ASSERT_EQ(cus->m_pairpos.get(), rig.Pair(0));
    const glm::vec3 spot = rig.Pair(0)->m_cusPos->transform.position();
    EXPECT_EQ(cus->m_nav->destination(), spot);
    EXPECT_TRUE(cus->m_ani->GetBool("walk"));
    // A different destination is put in by hand, so that the repeated order can be told from the
    // first one. It survives at 0.39 s and is replaced by 0.41 s.
    cus->m_nav->SetDestination({3.0f, 0.0f, -8.0f});
    rig.Seconds(0.39);
    EXPECT_EQ(cus->m_nav->destination(), glm::vec3(3.0f, 0.0f, -8.0f));
    rig.Seconds(0.02);
    EXPECT_EQ(cus->m_nav->destination(), spot);
}

TEST_F(CustomerTest, ArrivingAtThePairShowsTheSignStopsTheAgentAndAsksForAWorker) {
    WokerAI* w = rig.Worker({4.0f, 0.0f, 0.0f});
    Customer* cus = rig.Spawn();
    ASSERT_GT(rig.RunUntil([&] { return cus->m_status == CustomerStatus::m_beDoctoring; }), 0.0);
    EXPECT_FALSE(cus->m_nav->enabled) << "the agent is off at the pair";
    EXPECT_EQ(rig.Pair(0)->m_curWoker.get(), w)
        << "the first worker without a pair is sent at once";
    EXPECT_EQ(w->m_status, WokerStatus::m_walkToTake);
    // Long enough for the sign to grow to its full scale and for the customer to be moved from
    // where it arrived, somewhere within 0.3, onto the spot itself.
    rig.Seconds(0.25);
    const glm::vec3 spot = rig.Pair(0)->m_cusPos->transform.position();
    EXPECT_LT(glm::distance(cus->transform().position(), glm::vec3(spot.x, 0.0f, spot.z)), 1e-4f)
        << "moved onto the spot exactly";
    EXPECT_NEAR(Sign(*cus)->transform().localScale().x, Sign(*cus)->m_orgscale.x, 1e-4f);
    // It turns to face the worker spot of its pair every frame.
    cus->transform().SetForward({1.0f, 0.0f, 0.0f});
    // The worker's spot lies towards +z, so a single frame has to undo the turn to +x made above.
    rig.Frames(1);
    EXPECT_NEAR(cus->transform().forward().z, 1.0f, 1e-4f);
}

TEST_F(CustomerTest, LeavingTheQueueFreesTheSpotAtOnceAndShowsTheSign) {
    // The first two customers take the two pairs, which leaves the queue for the third.
    for (size_t i = 0; i < 2; ++i) ASSERT_NE(rig.Spawn(), nullptr);
    Customer* cus = rig.Spawn();
    ASSERT_EQ(cus->m_linepos.get(), rig.Queue(0));
    ASSERT_EQ(rig.gm->m_waitForDoc.size(), 1u);
    rig.Pair(0)->m_curCus = cus;
    cus->LeaveLineToPairpos(rig.Pair(0));
    EXPECT_FALSE(rig.Queue(0)->m_haveman);
    EXPECT_FALSE(cus->m_linepos);
    EXPECT_TRUE(rig.gm->m_waitForDoc.empty());
    EXPECT_EQ(cus->m_status, CustomerStatus::m_walkTo);
    EXPECT_EQ(cus->m_pairpos.get(), rig.Pair(0));
    EXPECT_EQ(rig.level->GetlinePos(), rig.Queue(0)) << "the next new customer can take it";
    rig.Seconds(0.2);
    EXPECT_NEAR(Sign(*cus)->transform().localScale().x, Sign(*cus)->m_orgscale.x, 1e-4f);
    // 0.2 + 0.21 = 0.41 s since leaving the queue, just past the 0.4 s after which the walk order
    // is repeated.
    rig.Seconds(0.21);
    EXPECT_EQ(cus->m_nav->destination(), rig.Pair(0)->m_cusPos->transform.position());
}

TEST_F(CustomerTest, HandedOverCropsStackOnTopOfEverythingReceivedTopOfTheWorkersStackFirst) {
    Customer* cus = Standing({0.0f, 0.0f, -2.0f}, {WokerType::m_wt1, WokerType::m_wt2}, {2, 3});
    const float h = rig.gm->堆叠高度;
    auto first = Crops(2);
    // Copied before the hand-over, because the shared list ends up empty.
    const CropList firstCrops = *first;
    cus->GetObj(first);
    ASSERT_EQ(cus->takeObj().size(), 1u) << "the first crop flies at once";
    EXPECT_EQ(cus->takeObj()[0], firstCrops[1]) << "top of the stack first";
    // The rig runs 120 frames a second: 23 frames are 0.19 s, before the second 0.1 s wait is
    // over, and 27 are 0.225 s, after it. The list is cleared only once every crop has been sent,
    // not crop by crop.
    rig.Frames(23);  // 0.19 s
    EXPECT_EQ(first->size(), 2u) << "the worker still holds its list";
    rig.Frames(4);  // two waits of 0.1 s have passed
    EXPECT_TRUE(first->empty());
    rig.Seconds(0.3);
    auto second = Crops(3);
    cus->GetObj(second);
    // Three waits of 0.1 s send the crops, and the rest of the time lets the last one land.
    rig.Seconds(0.7);
    ASSERT_EQ(cus->takeObj().size(), 5u);
    EXPECT_TRUE(second->empty());
    // Slots count on across deliveries: the first two crops fill 0 and 1, so the second delivery
    // starts at height 2h instead of at the bottom.
    for (size_t k = 0; k < 5; ++k) {
        const eng::GameObject* crop = cus->takeObj()[k].get();
        EXPECT_EQ(crop->transform.parent(), &cus->m_holdpos->transform);
        EXPECT_NEAR(
            glm::distance(crop->transform.localPosition(), glm::vec3(0.0f, float(k) * h, 0.0f)),
            0.0f, 1e-4f)
            << "slot " << k;
        EXPECT_NEAR(glm::length(crop->transform.localEulerAngles()), 0.0f, 1e-3f);
    }
}

TEST_F(CustomerTest, EachMetKindIsTickedOnTheSignExceptTheLastWhichShrinksAwayWithTheCustomer) {
    Customer* cus = Standing({0.0f, 0.0f, -2.0f}, {WokerType::m_wt1, WokerType::m_wt2}, {1, 1});
    NeedTypeSgin* sign = Sign(*cus);
    // Shown first, since a sign starts at scale zero and its shrinking at the end could not be
    // seen otherwise.
    sign->Show(true);
    rig.Seconds(0.3);
    EXPECT_TRUE(cus->AddAndCheckOne(1));
    // An empty list brings no crops, but the call still does what follows a delivery: it ticks the
    // finished kind and moves on to the next. AddAndCheckOne only counts, so it has to come first.
    cus->GetObj(std::make_shared<CropList>());
    EXPECT_TRUE(sign->m_finishImage[0]->gameObject().activeSelf());
    EXPECT_FALSE(sign->m_needNum[0]->gameObject().activeSelf());
    EXPECT_EQ(cus->m_curneedtype, WokerType::m_wt2);
    EXPECT_TRUE(cus->AddAndCheckOne(1));
    EXPECT_TRUE(cus->CheckAllFinish());
    cus->GetObj(std::make_shared<CropList>());
    EXPECT_FALSE(sign->m_finishImage[1]->gameObject().activeSelf())
        << "the last kind is not ticked";
    EXPECT_EQ(cus->m_curneedtype, WokerType::m_wt2) << "keeps the last kind";
    cus->Godie();
    // The sign takes at most 0.21 s to shrink to nothing.
    rig.Seconds(0.21);
    EXPECT_FLOAT_EQ(sign->transform().localScale().x, 0.0f);
}

TEST_F(CustomerTest, EveryCollectedCropIsOneUnitWhateverTheArgument) {
    for (const int num : {0, 1, 7, -3}) {
        SCOPED_TRACE(num);
        Customer* cus = Standing({0.0f, 0.0f, -2.0f}, {WokerType::m_wt1}, {2});
        // Two are ordered, so the first call leaves 1 of 2 and returns false, and the second
        // reaches 2 and returns true, even for 7 or -3.
        EXPECT_FALSE(cus->AddAndCheckOne(num));
        EXPECT_EQ(cus->m_cusNeeds.m_curNums[0], 1);
        EXPECT_TRUE(cus->AddAndCheckOne(num));
        EXPECT_EQ(cus->m_cusNeeds.m_curNums[0], 2);
    }
}

TEST_F(CustomerTest, APaidCustomerLeavesTheListsAtOnceWalksOutAndIsGoneTenSecondsLater) {
    Customer* cus = rig.Spawn();
    rig.RunUntil([&] { return cus->m_status == CustomerStatus::m_beDoctoring; });
    // The target and the closed spawning flag are set by hand, so that Godie can be seen to clear
    // the one and reopen the other.
    cus->m_tarItem = rig.Station({-4.0f, 0.0f, -6.0f});
    rig.gm->m_canCreate = false;
    // A Ref turns false once its object is destroyed, so these two can still be asked after the
    // customer is gone.
    const eng::Ref<eng::GameObject> sign = cus->signUI();
    const eng::Ref<Customer> ref = cus;
    cus->Godie();
    EXPECT_TRUE(rig.gm->m_cusList.empty());
    EXPECT_TRUE(rig.gm->m_canCreate) << "spawning may resume";
    EXPECT_EQ(cus->m_status, CustomerStatus::m_finish);
    // The agent was switched off on arrival at the pair and must be on again for the walk out.
    EXPECT_TRUE(cus->m_nav->enabled);
    EXPECT_FALSE(cus->m_tarItem);
    EXPECT_EQ(cus->m_nav->destination(), rig.level->m_cusEndpos->transform.position());
    rig.Seconds(9.9);
    EXPECT_TRUE(ref);
    rig.Seconds(0.11);
    EXPECT_FALSE(ref) << "removed wherever it is after 10 s";
    // Its sign has shrunk away long before and goes with it.
    EXPECT_FALSE(sign);
}

TEST_F(CustomerTest, OrderTakingPacesTheWorkerAndBelongsToIt) {
    WokerAI* w = rig.Worker({4.0f, 0.0f, 0.0f});
    rig.Seconds(2.0);  // the stations have crops
    // First kind m_wt2, which has no station.
    Customer* cus = Standing({0.0f, 0.0f, -2.0f}, {WokerType::m_wt2, WokerType::m_wt1}, {1, 1});
    rig.Pair(0)->m_curCus = cus;
    w->m_pairpos = rig.Pair(0);
    // The customer supplies the routine but the worker runs it, so it ends with the worker. Its
    // first part runs inside StartCoroutine; the pause after it lasts about 1.1 s, still going at
    // 1.09 s and over by 1.11 s.
    w->StartCoroutine(cus->CheckWait(w));
    EXPECT_EQ(w->m_status, WokerStatus::m_taking) << "at once, inside the call";
    EXPECT_EQ(cus->m_woker.get(), w);
    EXPECT_EQ(w->m_customer.get(), cus);
    rig.Seconds(1.09);
    EXPECT_EQ(w->m_status, WokerStatus::m_taking);
    rig.Seconds(0.02);
    EXPECT_EQ(w->m_status, WokerStatus::m_wait) << "no station of the kind, so it waits";

    // The next kind has stations: after the pause the worker walks to one.
    cus->m_curneedtype = WokerType::m_wt1;
    w->StartCoroutine(cus->CheckWaitForNext());
    EXPECT_EQ(w->m_status, WokerStatus::m_taking);
    rig.Seconds(1.11);
    EXPECT_EQ(w->m_status, WokerStatus::m_walkTo);
    EXPECT_EQ(w->m_tarItem->m_type, WokerType::m_wt1);

    // Routines of a worker that is gone do not resume.
    WokerAI* other = rig.Worker({4.0f, 0.0f, 1.2f});
    other->StartCoroutine(cus->CheckWait(other));
    EXPECT_EQ(other->m_status, WokerStatus::m_taking);
    rig.g.world.Destroy(&other->gameObject());
    // Past the end of the pause: a routine that had outlived its worker would have resumed by now
    // and touched a destroyed object.
    rig.Seconds(1.2);
    EXPECT_EQ(cus->m_status, CustomerStatus::m_wait);
    EXPECT_TRUE(eng::Log::Errors().empty());
}

TEST_F(CustomerTest, TheOneCallServingVariantTicksKindsAndPacesTheWorker) {
    struct Case {
        std::vector<int32_t> counts;
        bool result;
        WokerStatus worker;  // what the worker is told to do
        WokerType nextKind;
    };
    const std::vector<Case> cases = {
        // The whole order is complete.
        {{1}, true, WokerStatus::m_wait, WokerType::m_wt1},
        // This kind is complete: on to the next kind.
        {{1, 2}, false, WokerStatus::m_stopwait, WokerType::m_wt2},
        // Not yet: the worker collects again at its station.
        {{2}, false, WokerStatus::m_doctoring, WokerType::m_wt1},
    };
    for (const Case& c : cases) {
        // Gives each row its own number: 11, 21 and 12.
        SCOPED_TRACE(c.counts.size() * 10 + c.counts[0]);
        WokerAI* w = rig.Worker({4.0f, 0.0f, 0.0f});
        std::vector<WokerType> kinds = {WokerType::m_wt1, WokerType::m_wt2};
        // Cut to the length of the counts, so that a row with one count orders one kind only.
        kinds.resize(c.counts.size());
        Customer* cus = Standing({0.0f, 0.0f, -2.0f}, kinds, c.counts);
        // The call gives its orders to the customer's own worker, so the link is set by hand.
        cus->m_woker = w;
        w->m_status = WokerStatus::m_wait;
        // Passing 5 still counts one crop, which is why the third row, with two ordered, is not
        // complete.
        EXPECT_EQ(cus->AddAndCheckFinsh(5), c.result);
        EXPECT_EQ(w->m_status, c.worker);
        EXPECT_EQ(cus->m_curneedtype, c.nextKind);
        EXPECT_EQ(cus->m_cusNeeds.m_curNums[0], 1);
        rig.g.world.Destroy(&w->gameObject());
        rig.g.world.Destroy(&cus->gameObject());
        // The next row adds a worker to the same rig, so the manager's list and the two idle spots
        // are cleared by hand.
        rig.gm->m_wokers.clear();
        for (size_t i = 0; i < 2; ++i) rig.Idle(i)->m_haveman = false;
    }
}

}  // namespace
