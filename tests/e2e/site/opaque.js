// Run by a data: page, which has no origin of its own: the calls go through
// its own bridge, then through that of an about:blank frame that it opens,
// which shares its lack of origin.
runCalls(window).then((result) => {
  handOver("data_frame", result);
  const blank = document.createElement("iframe");
  blank.addEventListener("load", () =>
    runCalls(blank.contentWindow).then((result) => handOver("about_blank", result)),
    { once: true });
  blank.src = "about:blank";
  document.body.append(blank);
});
