// Peer of the profile file check: the player record classes as the game's
// code library declares them, written and read with the real .NET binary
// formatter. Compiled by the profile tests into an assembly named like ours.
//
//   mono Dashers.exe write <record.txt> <out.dat>   builds the record from its text form and serialises it
//   mono Dashers.exe dump <in.dat>                  deserialises a file and prints the record's text form
//
// Compiled with -define:NEWER it plays a newer build of the game: the record
// and its stats have members (and a class) the game does not know, printed
// after the others.
//
// Text form: one "Member=value" line per member in declared order; strings are
// "null" or "s:" followed by the hex of their UTF-8 bytes; the list is "null"
// or its count followed by one "Track=<string>,<count>" line per entry.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

namespace Data.Levels {
[Serializable]
public struct LevelTrackData {
  public string LevelId;
  public int PassageCount;
}
}

namespace Profile {
[Serializable]
public class StatsData {
  public int Kills;
  public int BestKills;
#if NEWER
  public int Streak;
#endif
}

#if NEWER
[Serializable]
public class Pet {
  public string Kind;
  public byte Age;
  public Pet Friend;
}
#endif

[Serializable]
public class PlayerData {
  public string Name;
  public int VisualLevelIndex;
  public int CurrentLevelIndex;
  public bool CurrentLevelIsRandom;
  public List<Data.Levels.LevelTrackData> LevelTrackDatas;
  public string CurrentThemeId;
  public int LeftLevelsToChangeTheme;
  public int SoftCurrency;
  public bool RateUsDeniedCompletely;
  public bool RateUsFirstCancel;
  public bool RateUsSecondCancel;
  public int RateUsSessionPlays;
  public long LastCancelTime;
  public bool HasNoAds;
  public int TotalSessionsPlayed;
  public bool SoundDisabled;
  public bool VibrationDisabled;
  public StatsData StatsData;
  public bool ShouldStartBigger;
  public int Version;
#if NEWER
  public string Title;
  public long Gems;
  public Pet Pet;
  public List<string> Badges;
#endif
}

public static class Peer {
  static string Str(string s) {
    if (s == null) return "null";
    var sb = new StringBuilder("s:");
    foreach (var b in Encoding.UTF8.GetBytes(s)) sb.Append(b.ToString("x2"));
    return sb.ToString();
  }

  static string ParseStr(string v) {
    if (v == "null") return null;
    if (!v.StartsWith("s:")) throw new FormatException("bad string " + v);
    var hex = v.Substring(2);
    var bytes = new byte[hex.Length / 2];
    for (int i = 0; i < bytes.Length; ++i) bytes[i] = Convert.ToByte(hex.Substring(2 * i, 2), 16);
    return Encoding.UTF8.GetString(bytes);
  }

  static string B(bool b) { return b ? "1" : "0"; }

  static void Dump(PlayerData d, TextWriter o) {
    o.Write("Name=" + Str(d.Name) + "\n");
    o.Write("VisualLevelIndex=" + d.VisualLevelIndex + "\n");
    o.Write("CurrentLevelIndex=" + d.CurrentLevelIndex + "\n");
    o.Write("CurrentLevelIsRandom=" + B(d.CurrentLevelIsRandom) + "\n");
    if (d.LevelTrackDatas == null) {
      o.Write("LevelTrackDatas=null\n");
    } else {
      o.Write("LevelTrackDatas=" + d.LevelTrackDatas.Count + "\n");
      foreach (var t in d.LevelTrackDatas) o.Write("Track=" + Str(t.LevelId) + "," + t.PassageCount + "\n");
    }
    o.Write("CurrentThemeId=" + Str(d.CurrentThemeId) + "\n");
    o.Write("LeftLevelsToChangeTheme=" + d.LeftLevelsToChangeTheme + "\n");
    o.Write("SoftCurrency=" + d.SoftCurrency + "\n");
    o.Write("RateUsDeniedCompletely=" + B(d.RateUsDeniedCompletely) + "\n");
    o.Write("RateUsFirstCancel=" + B(d.RateUsFirstCancel) + "\n");
    o.Write("RateUsSecondCancel=" + B(d.RateUsSecondCancel) + "\n");
    o.Write("RateUsSessionPlays=" + d.RateUsSessionPlays + "\n");
    o.Write("LastCancelTime=" + d.LastCancelTime + "\n");
    o.Write("HasNoAds=" + B(d.HasNoAds) + "\n");
    o.Write("TotalSessionsPlayed=" + d.TotalSessionsPlayed + "\n");
    o.Write("SoundDisabled=" + B(d.SoundDisabled) + "\n");
    o.Write("VibrationDisabled=" + B(d.VibrationDisabled) + "\n");
    o.Write("StatsData=" + (d.StatsData == null ? "null" : d.StatsData.Kills + "," + d.StatsData.BestKills) + "\n");
    o.Write("ShouldStartBigger=" + B(d.ShouldStartBigger) + "\n");
    o.Write("Version=" + d.Version + "\n");
#if NEWER
    o.Write("Title=" + Str(d.Title) + "\n");
    o.Write("Gems=" + d.Gems + "\n");
    o.Write("Pet=" + (d.Pet == null ? "null" : Str(d.Pet.Kind) + "," + d.Pet.Age + "," +
                                                (d.Pet.Friend == null ? "null" : Str(d.Pet.Friend.Kind))) + "\n");
    if (d.Badges == null) {
      o.Write("Badges=null\n");
    } else {
      o.Write("Badges=" + d.Badges.Count + "\n");
      foreach (var b in d.Badges) o.Write("Badge=" + Str(b) + "\n");
    }
    o.Write("Streak=" + (d.StatsData == null ? "null" : d.StatsData.Streak.ToString()) + "\n");
#endif
  }

  static PlayerData Parse(string[] lines) {
    var d = new PlayerData();
    foreach (var line in lines) {
      if (line.Length == 0) continue;
      int eq = line.IndexOf('=');
      string k = line.Substring(0, eq), v = line.Substring(eq + 1);
      switch (k) {
        case "Name": d.Name = ParseStr(v); break;
        case "VisualLevelIndex": d.VisualLevelIndex = int.Parse(v); break;
        case "CurrentLevelIndex": d.CurrentLevelIndex = int.Parse(v); break;
        case "CurrentLevelIsRandom": d.CurrentLevelIsRandom = v == "1"; break;
        case "LevelTrackDatas": d.LevelTrackDatas = v == "null" ? null : new List<Data.Levels.LevelTrackData>(); break;
        case "Track": {
          int comma = v.LastIndexOf(',');
          var t = new Data.Levels.LevelTrackData();
          t.LevelId = ParseStr(v.Substring(0, comma));
          t.PassageCount = int.Parse(v.Substring(comma + 1));
          d.LevelTrackDatas.Add(t);
          break;
        }
        case "CurrentThemeId": d.CurrentThemeId = ParseStr(v); break;
        case "LeftLevelsToChangeTheme": d.LeftLevelsToChangeTheme = int.Parse(v); break;
        case "SoftCurrency": d.SoftCurrency = int.Parse(v); break;
        case "RateUsDeniedCompletely": d.RateUsDeniedCompletely = v == "1"; break;
        case "RateUsFirstCancel": d.RateUsFirstCancel = v == "1"; break;
        case "RateUsSecondCancel": d.RateUsSecondCancel = v == "1"; break;
        case "RateUsSessionPlays": d.RateUsSessionPlays = int.Parse(v); break;
        case "LastCancelTime": d.LastCancelTime = long.Parse(v); break;
        case "HasNoAds": d.HasNoAds = v == "1"; break;
        case "TotalSessionsPlayed": d.TotalSessionsPlayed = int.Parse(v); break;
        case "SoundDisabled": d.SoundDisabled = v == "1"; break;
        case "VibrationDisabled": d.VibrationDisabled = v == "1"; break;
        case "StatsData":
          if (v == "null") {
            d.StatsData = null;
          } else {
            var p = v.Split(',');
            d.StatsData = new StatsData { Kills = int.Parse(p[0]), BestKills = int.Parse(p[1]) };
          }
          break;
        case "ShouldStartBigger": d.ShouldStartBigger = v == "1"; break;
        case "Version": d.Version = int.Parse(v); break;
#if NEWER
        case "Title": d.Title = ParseStr(v); break;
        case "Gems": d.Gems = long.Parse(v); break;
        case "Pet":
          if (v != "null") {
            var p = v.Split(',');
            d.Pet = new Pet { Kind = ParseStr(p[0]), Age = byte.Parse(p[1]) };
            if (p[2] != "null") d.Pet.Friend = new Pet { Kind = ParseStr(p[2]) };
          }
          break;
        case "Badges": d.Badges = v == "null" ? null : new List<string>(); break;
        case "Badge": d.Badges.Add(ParseStr(v)); break;
        case "Streak": if (v != "null") d.StatsData.Streak = int.Parse(v); break;
#endif
        default: throw new FormatException("unknown member " + k);
      }
    }
    return d;
  }

  public static int Main(string[] args) {
    var bf = new BinaryFormatter();
    if (args.Length == 3 && args[0] == "write") {
      var d = Parse(File.ReadAllLines(args[1]));
      using (var f = File.Create(args[2])) bf.Serialize(f, d);
      return 0;
    }
    if (args.Length == 2 && args[0] == "dump") {
      object o;
      using (var f = File.OpenRead(args[1])) o = bf.Deserialize(f);
      var d = o as PlayerData;
      if (d == null) {
        Console.Error.WriteLine("root is " + (o == null ? "null" : o.GetType().FullName));
        return 2;
      }
      var w = new StringWriter();
      Dump(d, w);
      Console.Out.Write(w.ToString());
      return 0;
    }
    Console.Error.WriteLine("usage: write <record.txt> <out.dat> | dump <in.dat>");
    return 1;
  }
}
}
