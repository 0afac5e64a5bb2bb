// The answer pad: one phone, one player. Messages are the small JSON objects
// described with the server; see the README's "Answer pads".
"use strict";
(function () {
  var TEXT = {
    connecting: "接続しています…",
    reconnecting: "接続が切れました。つなぎ直しています…",
    closed: "回答パッドは終了しました。画面に出ているアドレスを開き直してください。",
    full: "接続数がいっぱいです。しばらくしてからつなぎ直します…",
    bad: "通信に誤りがありました。つなぎ直しています…",
    taken: "そのプレイヤーは別の端末が使っています。",
    absent: "そのプレイヤーはいま参加していません。",
    freed: "プレイヤーが解放されました。もう一度選んでください。",
    taken_label: "使用中",
    free_label: "選ぶ",
    vitality: "体力 ",
    states: { alive: "生存", out: "脱落", sittingOut: "休戦中" },
    number: function (n) { return "第" + n + "問"; },
    title: "回答パッド"
  };
  var CLOSE_WRONG_ROOM = 4001, CLOSE_FULL = 4002, CLOSE_BAD = 4003, CLOSE_STOPPED = 4004;

  var base = location.pathname.replace(/[^/]*$/, "");
  var storeKey = "drubo-pad:" + base;
  var socketUrl = (location.protocol === "https:" ? "wss://" : "ws://") + location.host + base + "socket";

  var el = function (id) { return document.getElementById(id); };
  var socket = null, retryMs = 500, seat = null, stopped = false;
  var players = [];
  var answers = document.querySelectorAll(".answer");

  function saved() {
    try { return JSON.parse(localStorage.getItem(storeKey)); } catch (e) { return null; }
  }
  function save(value) {
    try {
      if (value) localStorage.setItem(storeKey, JSON.stringify(value));
      else localStorage.removeItem(storeKey);
    } catch (e) { /* private mode: the seat is kept for this page only */ }
  }
  function notice(text) { el("notice").textContent = text || ""; }
  function send(message) {
    if (socket && socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(message));
  }
  function textColour(hex) {
    var n = parseInt(hex.slice(1), 16);
    var r = (n >> 16) & 255, g = (n >> 8) & 255, b = n & 255;
    return (0.299 * r + 0.587 * g + 0.114 * b) > 150 ? "#111" : "#fff";
  }
  function playerEntry(number) {
    for (var i = 0; i < players.length; ++i) if (players[i].player === number) return players[i];
    return null;
  }

  function showChooser() {
    el("pad").hidden = true;
    el("choose").hidden = false;
    el("name").textContent = TEXT.title;
    el("name").style.color = "";
    el("vitality").textContent = el("state").textContent = "";
    var list = el("players");
    list.textContent = "";
    players.forEach(function (p) {
      var b = document.createElement("button");
      b.className = "player";
      b.id = "player" + p.player;
      b.style.background = p.colour;
      b.style.color = textColour(p.colour);
      var name = document.createElement("span");
      name.textContent = p.name;
      var mark = document.createElement("span");
      mark.textContent = p.taken ? TEXT.taken_label : TEXT.free_label;
      b.appendChild(name);
      b.appendChild(mark);
      b.disabled = p.taken;
      b.addEventListener("click", function () { send({ type: "join", player: p.player }); });
      list.appendChild(b);
    });
  }

  function showPad() {
    var p = playerEntry(seat.player);
    el("choose").hidden = true;
    el("pad").hidden = false;
    if (p) {
      el("name").textContent = p.name;
      el("name").style.color = p.colour;
      for (var i = 0; i < answers.length; ++i) {
        answers[i].style.background = p.colour;
        answers[i].style.color = textColour(p.colour);
      }
    }
  }

  function onMessage(m) {
    switch (m.type) {
      case "players":
        players = m.players || [];
        if (seat) showPad(); else showChooser();
        break;
      case "seat":
        seat = { player: m.player, token: m.token };
        save(seat);
        notice("");
        showPad();
        break;
      case "refused":
        if (seat && seat.player === m.player) { seat = null; save(null); }
        notice(m.reason === "taken" ? TEXT.taken : TEXT.absent);
        showChooser();
        break;
      case "freed":
        seat = null;
        save(null);
        notice(TEXT.freed);
        showChooser();
        break;
      case "question":
        el("number").textContent = TEXT.number(m.number);
        for (var i = 0; i < answers.length; ++i)
          answers[i].querySelector(".text").textContent = (m.answers && m.answers[i]) || "";
        el("pad").classList.remove("idle");
        break;
      case "hide":
        for (var j = 0; j < answers.length; ++j) answers[j].querySelector(".text").textContent = "";
        el("pad").classList.add("idle");
        break;
      case "state":
        el("vitality").textContent = TEXT.vitality + m.vitality;
        el("state").textContent = TEXT.states[m.state] || "";
        el("pad").classList.toggle("out", m.state !== "alive");
        break;
    }
  }

  function connect() {
    notice(socket ? TEXT.reconnecting : TEXT.connecting);
    socket = new WebSocket(socketUrl);
    socket.onopen = function () {
      retryMs = 500;
      notice("");
      var s = seat || saved();
      if (s && s.token) { seat = s; send({ type: "join", player: s.player, token: s.token }); }
    };
    socket.onmessage = function (event) {
      var m;
      try { m = JSON.parse(event.data); } catch (e) { return; }
      if (m && typeof m.type === "string") onMessage(m);
    };
    socket.onclose = function (event) {
      if (stopped) return;
      if (event.code === CLOSE_WRONG_ROOM || event.code === CLOSE_STOPPED) {
        stopped = true;
        save(null);
        notice(TEXT.closed);
        return;
      }
      notice(event.code === CLOSE_FULL ? TEXT.full : event.code === CLOSE_BAD ? TEXT.bad : TEXT.reconnecting);
      setTimeout(connect, retryMs);
      retryMs = Math.min(retryMs * 2, 5000);
    };
  }

  Array.prototype.forEach.call(answers, function (button) {
    button.addEventListener("pointerdown", function (event) {
      event.preventDefault();
      if (!seat || el("pad").classList.contains("idle")) return;
      send({ type: "press", answer: Number(button.dataset.answer) });
      if (navigator.vibrate) { try { navigator.vibrate(30); } catch (e) { /* not allowed here */ } }
      button.classList.add("pressed");
      setTimeout(function () { button.classList.remove("pressed"); }, 150);
    });
  });
  el("pad").classList.add("idle");
  connect();
})();
