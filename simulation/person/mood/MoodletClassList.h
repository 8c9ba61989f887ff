// The moodlet names with a definition class of their own: (name, class).
// Most have rules of their own; the plain ones keep a class of their own
// name but behave as the base definition.
#pragma once

#define TAVS_OWN_MOODLET_CLASSES(X)                                                                                    \
    X(1, MoodletAdrenalineRush)                                                                                        \
    X(2, MoodletAfraidOfTheDark)                                                                                       \
    X(5, MoodletAntiTv)                                                                                                \
    X(13, MoodletBadNightSleep)                                                                                        \
    X(14, MoodletBeautifullyDecorated)                                                                                 \
    X(15, MoodletBeautifulView)                                                                                        \
    X(17, MoodletBetrayed)                                                                                             \
    X(22, MoodletBuzzed)                                                                                               \
    X(28, MoodletCharitable)                                                                                           \
    X(30, MoodletColdShower)                                                                                           \
    X(31, MoodletComforted)                                                                                            \
    X(32, MoodletComfy)                                                                                                \
    X(33, MoodletCompletelyAtEase)                                                                                     \
    X(35, MoodletCozyFire)                                                                                             \
    X(36, MoodletCreepedOut)                                                                                           \
    X(38, MoodletCryingBaby)                                                                                           \
    X(40, MoodletDecorated)                                                                                            \
    X(42, MoodletDesolate)                                                                                             \
    X(44, MoodletDirtySurroundings)                                                                                    \
    X(46, MoodletDisgusted)                                                                                            \
    X(48, MoodletDivineMeal)                                                                                           \
    X(49, MoodletDrowning)                                                                                             \
    X(52, MoodletEmbarrassed)                                                                                          \
    X(53, MoodletEnemy)                                                                                                \
    X(54, MoodletEnjoyingSolitude)                                                                                     \
    X(55, MoodletEnjoyingTheMusic)                                                                                     \
    X(56, MoodletExcited)                                                                                              \
    X(57, MoodletExhausted)                                                                                            \
    X(64, MoodletFatigued)                                                                                             \
    X(65, MoodletFeelingAnxious)                                                                                       \
    X(67, MoodletFeelingLucky)                                                                                         \
    X(68, MoodletFeelingUnlucky)                                                                                       \
    X(73, MoodletFirstRomance)                                                                                         \
    X(74, MoodletFitAtmosphere)                                                                                        \
    X(77, MoodletFreshStart)                                                                                           \
    X(79, MoodletFulfilled)                                                                                            \
    X(80, MoodletGarlicBreath)                                                                                         \
    X(85, MoodletGrungy)                                                                                               \
    X(86, MoodletHadANiceNap)                                                                                          \
    X(87, MoodletHasToPee)                                                                                             \
    X(88, MoodletHeartBroken)                                                                                          \
    X(91, MoodletHorrified)                                                                                            \
    X(93, MoodletHungry)                                                                                               \
    X(96, MoodletIAmTheGreatest)                                                                                       \
    X(99, MoodletInspired)                                                                                             \
    X(107, MoodletJustMarried)                                                                                         \
    X(111, MoodletLikesWork)                                                                                           \
    X(112, MoodletLonely)                                                                                              \
    X(115, MoodletMeal)                                                                                                \
    X(122, MoodletMourning)                                                                                            \
    X(123, MoodletMyLove)                                                                                              \
    X(125, MoodletNegligent)                                                                                           \
    X(126, MoodletNewCarSmell)                                                                                         \
    X(128, MoodletNewHouse)                                                                                            \
    X(129, MoodletNewlyEngaged)                                                                                        \
    X(130, MoodletNewStuff)                                                                                            \
    X(131, MoodletNicelyDecorated)                                                                                     \
    X(134, MoodletOffended)                                                                                            \
    X(135, MoodletOneWithNature)                                                                                       \
    X(136, MoodletOnFire)                                                                                              \
    X(139, MoodletOverworked)                                                                                          \
    X(141, MoodletPowerStudy)                                                                                          \
    X(144, MoodletPumped)                                                                                              \
    X(146, MoodletReallyHasToPee)                                                                                      \
    X(150, MoodletRejuvenated)                                                                                         \
    X(153, MoodletRudeAwakening)                                                                                       \
    X(161, MoodletScared)                                                                                              \
    X(162, MoodletSinged)                                                                                              \
    X(164, MoodletSleepy)                                                                                              \
    X(165, MoodletSmelly)                                                                                              \
    X(169, MoodletSqueakyClean)                                                                                        \
    X(170, MoodletStarving)                                                                                            \
    X(172, MoodletStirCrazy)                                                                                           \
    X(173, MoodletStrained)                                                                                            \
    X(174, MoodletStressed)                                                                                            \
    X(175, MoodletStuffed)                                                                                             \
    X(176, MoodletStuffTaken)                                                                                          \
    X(177, MoodletSugarRush)                                                                                           \
    X(183, MoodletTastesLikeFridge)                                                                                    \
    X(188, MoodletTired)                                                                                               \
    X(189, MoodletTiredFromMoving)                                                                                     \
    X(190, MoodletTooManyPeople)                                                                                       \
    X(191, MoodletTranquil)                                                                                            \
    X(192, MoodletUnevenCooking)                                                                                       \
    X(193, MoodletUnfinishedRoom)                                                                                      \
    X(195, MoodletVeryHungry)                                                                                          \
    X(199, MoodletVRVictory)                                                                                           \
    X(200, MoodletWarmed)                                                                                              \
    X(203, MoodletWellRested)                                                                                          \
    X(204, MoodletWinner)

#define TAVS_PLAIN_MOODLET_CLASSES(X)                                                                                  \
    X(10, MoodletBackache)                                                                                             \
    X(18, MoodletBored)                                                                                                \
    X(21, MoodletBuzzCrashed)                                                                                          \
    X(72, MoodletFirstKiss)                                                                                            \
    X(78, MoodletFrightenedByVR)                                                                                       \
    X(124, MoodletNauseous)                                                                                            \
    X(140, MoodletPlaguedByNature)                                                                                     \
    X(147, MoodletRejectedByEx)                                                                                        \
    X(148, MoodletRejectedFirstKiss)                                                                                   \
    X(184, MoodletTheatreMusic)                                                                                        \
    X(198, MoodletVRNausea)                                                                                            \
    X(206, MoodletWitnessedDivorce)

#define TAVS_MOODLET_CLASSES(X)                                                                                        \
    TAVS_OWN_MOODLET_CLASSES(X)                                                                                        \
    TAVS_PLAIN_MOODLET_CLASSES(X)
