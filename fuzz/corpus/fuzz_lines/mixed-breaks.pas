beginx := y;
  // comment

/ / x
end;