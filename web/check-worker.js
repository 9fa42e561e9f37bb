// Runs the level check (check.js: qp6 check built for the page) beside the
// page, so that a long search never holds up the program on the screen.
// A message {id, name, bytes} is answered with {id, status, text}: the
// verdict as qp6 check prints it in the level's directory.
importScripts('check.js');

onmessage = async (e) => {
  const { id, name, bytes } = e.data;
  const out = [];
  try {
    const m = await self.qp6_check({ print: (s) => out.push(s), printErr: (s) => out.push(s) });
    m.FS.mkdir('/level');
    m.FS.chdir('/level');
    m.FS.writeFile(name, bytes);
    const status = m.callMain([name]);
    postMessage({ id, status, text: out.join('\n') });
  } catch (err) {
    postMessage({ id, status: -1, text: 'The check could not run: ' + err });
  }
};
