// A moment of game time: one signed count of game seconds since the epoch,
// 2010-01-01 06:30:00, on a calendar of 28-day months and 12-month years.
//
// The split into parts keeps the epoch's 06:30 as the start of every day:
// the date changes at 06:30, the hour runs from 6 to 29 and the minute from
// 30 to 89. Callers that write the parts back into the simulator's clock get
// them in that form, and the clock folds them at its next roll-over.
#pragma once

class GameTime
{
public:
    enum TimeOfDay : short
    {
        kDay = 0,     // 07:00 to 17:59
        kEvening = 1, // 18:00 to 18:59
        kNight = 2,   // 19:00 to 05:59
        kMorning = 3, // 06:00 to 06:59
    };

    static constexpr short SecondsInAMinute = 60;
    static constexpr short MinutesInAnHour = 60;
    static constexpr short HoursInADay = 24;
    static constexpr short DaysInAWeek = 7;
    static constexpr short DaysInAMonth = 28;
    static constexpr short MonthsInAYear = 12;
    static constexpr int SecondsInAnHour = 3600;
    static constexpr int SecondsInADay = 86400;
    static constexpr int SecondsInAYear = 29030400;
    static constexpr int SecondsInAMonth = 2419200;
    static constexpr short EpochMonth = 1;
    static constexpr short EpochDay = 1;
    static constexpr short EpochHour = 6;
    static constexpr short EpochMinute = 30;
    static constexpr short EpochSecond = 0;
    static constexpr short GameStartYear = 2010;
    static constexpr short GameStartMonth = 1;
    static constexpr short GameStartDay = 1;
    // A debug option may move the hour a new game starts at.
    static short GameStartHour;
    static constexpr short GameStartMinute = 30;
    static constexpr short GameStartSecond = 0;

    GameTime() = default;
    explicit GameTime(int seconds) : mSeconds(seconds) {}
    // Parts outside their usual ranges are taken as they are and simply add.
    GameTime(short year, short month, short day, short hour, short minute, short second);

    int GetSeconds() const { return mSeconds; }
    void SetSeconds(int seconds) { mSeconds = seconds; }

    void AddTime(int years, int months, int days, int hours, int minutes, int seconds);
    void GetTimeParts(short& year, short& month, short& day, short& hour, short& minute, short& second) const;

    GameTime& operator+=(const int& seconds);
    GameTime operator+(const int& seconds) const;
    bool operator>(const GameTime& other) const { return mSeconds > other.mSeconds; }
    bool operator>=(const GameTime& other) const { return mSeconds >= other.mSeconds; }
    bool operator<=(const GameTime& other) const { return mSeconds <= other.mSeconds; }
    bool operator<(const GameTime& other) const { return mSeconds < other.mSeconds; }
    bool operator==(const GameTime& other) const { return mSeconds == other.mSeconds; }

    // other minus this.
    int GetDeltaSeconds(const GameTime& other) const;
    // Now minus this.
    int GetDeltaSeconds() const;

    void SetToCurrentTime();
    // The simulator's clock as a game time; 0 when no simulator exists.
    static GameTime Now();
    static GameTime GetGameStartTime();

    // Hours since the 06:30 that began the current game day.
    float GetTimeInHours() const;
    // The clock time in hours, read from the parts as they are: from 00:00 to
    // 00:30 it reads 24.0 to 24.5.
    float GetCurrentTimeInHours() const;
    // The second of the clock day, 0 at midnight.
    int GetCurrentTimeInSeconds() const;

    // 0 for a year outside 1960..2060 or a month outside 1..12.
    static int GetDaysSinceEpoch(int year, int month, int day);
    static int SubtractDates(int y1, int m1, int d1, int y2, int m2, int d2);
    static TimeOfDay ComputeTimeOfDay(int hour);
    static float ComputeHourFromTimeOfDay(TimeOfDay part);

private:
    int mSeconds = 0;
};

// The day of the week of the simulator's clock, 1 to 7, counted from the
// second day of a game (its first day is the last day of a week, 7); 1
// without a simulator.
int GetDayOfWeekNumeral();
// The same day, 0 to 6.
int GetDayOfWeekNumeralStartAtZero();
